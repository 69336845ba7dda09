// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/point_store.h"
#include "vorlix/points/point_store_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Checks the point store's slots and the error measures built on them. Pickers made from the same
// frozen clock draw the same series, which lets a split be replayed on plain vectors or on the
// reference store. The longest test drives the store and the reference through the same random
// operations and compares every slot after each step. The error tests use a small grid whose
// shares can be counted by hand.
LocalTime AtMillisecond(uint16_t millisecond) {
  return LocalTime{2005, 3, 14, 9, 5, 7, millisecond};
}

// Lists the coordinates in slot order, so comparing two lists checks the order as well as the
// points. Types are left out.
std::vector<std::pair<int, int>> TrainingXY(const PointStore& store) {
  std::vector<std::pair<int, int>> xy;
  for (int i = 0; i < store.trainingCount; ++i) {
    xy.emplace_back(store.trainingPoints[i].x, store.trainingPoints[i].y);
  }
  return xy;
}

std::vector<std::pair<int, int>> TestXY(const PointStore& store) {
  std::vector<std::pair<int, int>> xy;
  for (int i = 0; i < store.testCount; ++i) {
    xy.emplace_back(store.testPoints[i].x, store.testPoints[i].y);
  }
  return xy;
}

TEST(PointStoreTest, RefusesThePointAfterTheLastSlot) {
  // The two arrays of 10000 slots take some 240 KB, so the store goes on the heap and not on the
  // stack.
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < POINT_CAPACITY; ++i) ASSERT_TRUE(store->AddPoint(1, i, 0));
  EXPECT_FALSE(store->AddPoint(2, 5, 5));
  EXPECT_EQ(store->trainingCount, POINT_CAPACITY);
  // The refused point has not overwritten the last slot.
  EXPECT_EQ(store->trainingPoints[POINT_CAPACITY - 1].x, POINT_CAPACITY - 1);
}

TEST(PointStoreTest, HoldsOutOneLessWhereTheShareIsWhole) {
  // The single-precision 0.01 lies below 0.01: 4 points give 0, 8 give 1.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {4, 0},  {5, 1},    {8, 1},
                                       {9, 2}, {10, 2}, {100, 24}, {10000, 2499}};
  // For 5 points, 25 * 5 * 0.01 is about 1.25 and truncates to 1. For 10000 it is just under 2500
  // and truncates to 2499.
  for (const auto& [count, drawn] : cases) {
    EXPECT_EQ(TestPointsToDraw(TEST_PERCENT, count), drawn) << count << " points";
  }
}

TEST(PointStoreTest, TestSplitFillsEachHoleWithTheLastPoint) {
  const auto store = std::make_unique<PointStore>();
  // Each point's x is its number and its y is 100 more, so a pair shows which point moved where.
  for (int i = 0; i < 10; ++i) store->AddPoint(static_cast<uint8_t>(1 + i % 2), i, 100 + i);
  const FrozenClock clock(AtMillisecond(417));
  CRandomPicker picker(clock);
  store->MakeTestPoints(TEST_PERCENT, picker);

  // The same draws, with the removal the store promises: the last slot moves
  // into the hole.
  CRandomPicker expectedPicker(clock);
  std::vector<std::pair<int, int>> training;
  for (int i = 0; i < 10; ++i) training.emplace_back(i, 100 + i);
  std::vector<std::pair<int, int>> test;
  // Two draws, since 25 % of 10 points is just under 2.5.
  for (int draw = 0; draw < 2; ++draw) {
    const int k = expectedPicker.Pick(static_cast<int>(training.size())) - 1;
    test.push_back(training[k]);
    // When k is the last element this changes nothing, and pop_back still removes the drawn point.
    training[k] = training.back();
    training.pop_back();
  }
  EXPECT_EQ(TrainingXY(*store), training);
  EXPECT_EQ(TestXY(*store), test);
  // Ten points less two drawn leave slots 0 to 7 occupied; all later ones, the two vacated slots
  // included, must be free.
  for (int i = 0; i < POINT_CAPACITY; ++i) {
    EXPECT_EQ(store->trainingPoints[i].free, i < 8 ? 0 : 1) << "slot " << i;
  }
}

TEST(PointStoreTest, ReturnedTestPointsFollowTheTrainingPoints) {
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < 9; ++i) store->AddPoint(1, i, 0);
  const FrozenClock clock(AtMillisecond(3));
  CRandomPicker picker(clock);
  store->MakeTestPoints(TEST_PERCENT, picker);
  ASSERT_EQ(store->testCount, 2);
  // Taken before the return, which changes the training points and empties the test points.
  std::vector<std::pair<int, int>> expected = TrainingXY(*store);
  for (const auto& xy : TestXY(*store)) expected.push_back(xy);

  EXPECT_EQ(store->ReturnTestPoints(), 0);
  EXPECT_EQ(store->testCount, 0);
  EXPECT_EQ(TrainingXY(*store), expected);
}

TEST(PointStoreTest, ReturningIntoAFullArrayDropsThePoints) {
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < POINT_CAPACITY; ++i) store->AddPoint(1, i, 0);
  // The test array has its own slots, so it still takes points while the training array is full.
  store->AddTestPoint(2, 1, 1);
  store->AddTestPoint(2, 2, 2);
  // Both points are dropped, and the test array is emptied all the same.
  EXPECT_EQ(store->ReturnTestPoints(), 2);
  EXPECT_EQ(store->testCount, 0);
  EXPECT_EQ(store->trainingCount, POINT_CAPACITY);
}

// Every slot of both arrays, free or not, with what it still holds.
bool SameSlots(const PointStore& a, const PointStore& b) {
  // Compares field by field because the struct can have padding, whose bytes need not match.
  const auto same = [](const PlanePoint& p, const PlanePoint& q) {
    return p.x == q.x && p.y == q.y && p.free == q.free && p.type == q.type;
  };
  for (int i = 0; i < POINT_CAPACITY; ++i) {
    if (!same(a.trainingPoints[i], b.trainingPoints[i])) return false;
    if (!same(a.testPoints[i], b.testPoints[i])) return false;
  }
  return a.trainingCount == b.trainingCount && a.testCount == b.testCount;
}

TEST(PointStoreTest, LeavesEverySlotAsTheLiteralScanDoes) {
  // Adding past the capacity, test splits of every size, returns into a
  // full array and clearing, in a random order.
  const auto fast = std::make_unique<PointStore>();
  const auto literal = std::make_unique<PointStore>();
  // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
  std::mt19937 rng(25);
  const FrozenClock clock(AtMillisecond(733));
  CRandomPicker fastPicker(clock);
  // Each store needs a picker of its own: with a shared one, the second store would get later
  // draws than the first.
  CRandomPicker literalPicker(clock);
  for (int step = 0; step < 120; ++step) {
    const int action = std::uniform_int_distribution<int>(0, 9)(rng);
    if (action < 5) {
      // Only action 0 adds up to 9000 points at once, enough for repeated batches to run past the
      // 10000 slots; the other four add at most 40.
      const int adds = std::uniform_int_distribution<int>(0, action == 0 ? 9000 : 40)(rng);
      for (int i = 0; i < adds; ++i) {
        const int x = static_cast<int>(rng() % 600);
        const uint8_t type = static_cast<uint8_t>(rng() % 3);
        // Comparing the results checks that both stores also refuse a point at the same moment.
        ASSERT_EQ(fast->AddPoint(type, x, -x), reference::AddPoint(*literal, type, x, -x));
        if (i % 7 == 0) {
          ASSERT_EQ(fast->AddTestPoint(type, x, x), reference::AddTestPoint(*literal, type, x, x));
        }
      }
    } else if (action < 8) {
      // Returning first empties the test array, so the split that follows starts from slot 0
      // there.
      ASSERT_EQ(fast->ReturnTestPoints(), reference::ReturnTestPoints(*literal));
      fast->MakeTestPoints(TEST_PERCENT, fastPicker);
      reference::MakeTestPoints(*literal, TEST_PERCENT, literalPicker);
    } else if (action == 8) {
      ASSERT_EQ(fast->ReturnTestPoints(), reference::ReturnTestPoints(*literal));
    } else {
      // Both stores use the same ClearPoints, so what is tested is that later insertions into the
      // cleared arrays still agree.
      fast->ClearPoints();
      literal->ClearPoints();
    }
    // Checked after every step, so the message names the first step at which the stores part.
    ASSERT_TRUE(SameSlots(*fast, *literal)) << "step " << step << ", action " << action;
  }
}

// GoogleTest builds a new fixture object for each test, so each starts with this grid and an empty
// store.
class ErrorMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Columns 0 and 1 are class 1, column 2 class 2, column 3 unclassified.
    grid.Resize(4, 3);
    for (int y = 0; y < 3; ++y) {
      grid.Set(0, y, 1);
      grid.Set(1, y, 1);
      grid.Set(2, y, 2);
    }
  }
  ClassGrid grid;
  std::unique_ptr<PointStore> store = std::make_unique<PointStore>();
};

TEST_F(ErrorMeasureTest, RegionErrorCountsOnlyPointsInside) {
  store->AddPoint(1, 0, 0);   // right
  store->AddPoint(2, 1, 1);   // wrong
  store->AddPoint(2, 2, 2);   // right
  store->AddPoint(1, 3, 0);   // wrong: an unclassified cell
  store->AddPoint(1, 9, 9);   // off the plane: neither
  store->AddPoint(2, -1, 0);  // off the plane: neither
  // Four points lie on the grid and two of them are wrong: 2 / 4.
  EXPECT_DOUBLE_EQ(RegionError(*store, grid), 0.5);
  // Columns 0 and 1 hold one right and one wrong point. The exclusive right edge keeps out the
  // point at (2, 2).
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{0, 0, 2, 3}), 0.5);
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{2, 0, 3, 3}), 0.0);
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{0, 2, 2, 3}), 0.0);  // nobody inside
}

TEST_F(ErrorMeasureTest, TestErrorCountsOffPlanePointsAsWrong) {
  // Without test points the result is 0, not a division by zero.
  EXPECT_DOUBLE_EQ(TestError(*store, grid), 0.0);
  store->AddTestPoint(1, 0, 2);   // right
  store->AddTestPoint(2, 2, 0);   // right
  store->AddTestPoint(1, 2, 1);   // wrong
  store->AddTestPoint(1, 40, 1);  // off the plane: no predicted class
  // Two wrong of four. Were the point off the plane skipped, as RegionError does, this would be 1
  // / 3.
  EXPECT_DOUBLE_EQ(TestError(*store, grid), 0.5);
}

}  // namespace
