#include "vorlix/points/point_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

LocalTime AtMillisecond(uint16_t millisecond) {
  return LocalTime{2005, 3, 14, 9, 5, 7, millisecond};
}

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
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < POINT_CAPACITY; ++i) ASSERT_TRUE(store->AddPoint(1, i, 0));
  EXPECT_FALSE(store->AddPoint(2, 5, 5));
  EXPECT_EQ(store->trainingCount, POINT_CAPACITY);
  EXPECT_EQ(store->trainingPoints[POINT_CAPACITY - 1].x, POINT_CAPACITY - 1);
}

TEST(PointStoreTest, HoldsOutOneLessWhereTheShareIsWhole) {
  // The single-precision 0.01 lies below 0.01: 4 points give 0, 8 give 1.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {4, 0},  {5, 1},    {8, 1},
                                       {9, 2}, {10, 2}, {100, 24}, {10000, 2499}};
  for (const auto& [count, drawn] : cases) {
    EXPECT_EQ(TestPointsToDraw(TEST_PERCENT, count), drawn) << count << " points";
  }
}

TEST(PointStoreTest, TestSplitFillsEachHoleWithTheLastPoint) {
  const auto store = std::make_unique<PointStore>();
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
  for (int draw = 0; draw < 2; ++draw) {
    const int k = expectedPicker.Pick(static_cast<int>(training.size())) - 1;
    test.push_back(training[k]);
    training[k] = training.back();
    training.pop_back();
  }
  EXPECT_EQ(TrainingXY(*store), training);
  EXPECT_EQ(TestXY(*store), test);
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
  std::vector<std::pair<int, int>> expected = TrainingXY(*store);
  for (const auto& xy : TestXY(*store)) expected.push_back(xy);

  EXPECT_EQ(store->ReturnTestPoints(), 0);
  EXPECT_EQ(store->testCount, 0);
  EXPECT_EQ(TrainingXY(*store), expected);
}

TEST(PointStoreTest, ReturningIntoAFullArrayDropsThePoints) {
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < POINT_CAPACITY; ++i) store->AddPoint(1, i, 0);
  store->AddTestPoint(2, 1, 1);
  store->AddTestPoint(2, 2, 2);
  EXPECT_EQ(store->ReturnTestPoints(), 2);
  EXPECT_EQ(store->testCount, 0);
  EXPECT_EQ(store->trainingCount, POINT_CAPACITY);
}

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
  EXPECT_DOUBLE_EQ(RegionError(*store, grid), 0.5);
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{0, 0, 2, 3}), 0.5);
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{2, 0, 3, 3}), 0.0);
  EXPECT_DOUBLE_EQ(RegionError(*store, grid, PlaneRect{0, 2, 2, 3}), 0.0);  // nobody inside
}

TEST_F(ErrorMeasureTest, TestErrorCountsOffPlanePointsAsWrong) {
  EXPECT_DOUBLE_EQ(TestError(*store, grid), 0.0);
  store->AddTestPoint(1, 0, 2);   // right
  store->AddTestPoint(2, 2, 0);   // right
  store->AddTestPoint(1, 2, 1);   // wrong
  store->AddTestPoint(1, 40, 1);  // off the plane: no predicted class
  EXPECT_DOUBLE_EQ(TestError(*store, grid), 0.5);
}

}  // namespace
