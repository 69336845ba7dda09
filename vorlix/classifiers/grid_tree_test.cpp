// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

class GridTreeTest : public ::testing::Test {
 protected:
  void Grow(int width, int height) {
    grid.Resize(width, height);
    FillClassificationTree(*store, grid);
  }
  std::unique_ptr<PointStore> store = std::make_unique<PointStore>();
  ClassGrid grid;
};

TEST_F(GridTreeTest, CutsAtTheStepBetweenTwoClasses) {
  store->AddPoint(1, 10, 5);
  store->AddPoint(1, 70, 15);
  store->AddPoint(2, 80, 5);
  store->AddPoint(2, 140, 15);
  Grow(150, 20);
  for (int x : {0, 74}) EXPECT_EQ(grid.At(x, 10), 1) << x;
  for (int x : {75, 149}) EXPECT_EQ(grid.At(x, 10), 2) << x;
  EXPECT_DOUBLE_EQ(RegionError(*store, grid), 0.0);
}

TEST_F(GridTreeTest, OneClassPaintsTheWholePlane) {
  store->AddPoint(2, 3, 3);
  store->AddPoint(2, 200, 100);
  Grow(230, 160);
  const std::vector<uint8_t> allTwo(grid.Cells().size(), 2);
  EXPECT_EQ(grid.Cells(), allTwo);
}

TEST_F(GridTreeTest, WithoutPointsNothingIsPainted) {
  ClassGrid work;
  work.Resize(160, 160);
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) work.Set(x, y, 9);
  }
  const double weights[1] = {0};
  EXPECT_TRUE(GrowRegion(*store, work, work, PlaneRect{0, 0, 160, 160}, weights));
  const std::vector<uint8_t> untouched(work.Cells().size(), 9);
  EXPECT_EQ(work.Cells(), untouched);
}

TEST_F(GridTreeTest, EqualErrorsOnBothAxesCutHorizontally) {
  store->AddPoint(1, 10, 10);
  store->AddPoint(2, 100, 100);
  Grow(150, 150);
  EXPECT_EQ(grid.At(100, 10), 1);  // a vertical cut would have made it 2
  EXPECT_EQ(grid.At(10, 100), 2);
}

TEST_F(GridTreeTest, SplitSearchKeepsTheFirstOfEqualErrors) {
  // Every candidate on x (0, 75, 150) gets the point at x = 100 wrong.
  store->AddPoint(1, 10, 2);
  store->AddPoint(2, 100, 2);
  store->AddPoint(1, 155, 2);
  ClassGrid work;
  work.Resize(160, 5);
  const double weights[3] = {0.3, 0.3, 0.4};
  const reference::SplitChoice choice =
      reference::BestSplit(*store, work, PlaneRect{0, 0, 160, 5}, SPLIT_ON_X, weights);
  EXPECT_EQ(choice.coordinate, 0);
  EXPECT_EQ(choice.lowLabel, 0);  // the empty part
  EXPECT_EQ(choice.highLabel, 1);
  EXPECT_DOUBLE_EQ(choice.error, 1.0 / 3.0);
}

TEST_F(GridTreeTest, RegionsBelowTheMinimumAreNotConsidered) {
  store->AddPoint(1, 1, 1);
  ClassGrid work;
  work.Resize(10, 10);
  const double weights[1] = {1};
  EXPECT_FALSE(GrowRegion(*store, work, work, PlaneRect{0, 0, MIN_RECT - 1, 10}, weights));
  EXPECT_FALSE(GrowRegion(*store, work, work, PlaneRect{0, 0, 10, MIN_RECT - 1}, weights));
  EXPECT_EQ(work.At(1, 1), 0);
}

}  // namespace

namespace {

// Boundaries that the fast tree and the literal one must both keep.
using GrowFunction = std::function<bool(const PointStore&, ClassGrid&, ClassGrid&,
                                        const PlaneRect&, std::span<const double>)>;
const std::pair<const char*, GrowFunction> BOTH_TREES[] = {
    {"fast",
     [](const PointStore& p, ClassGrid& w, ClassGrid& c, const PlaneRect& r,
        std::span<const double> s) { return GrowRegion(p, w, c, r, s); }},
    {"literal", [](const PointStore& p, ClassGrid& w, ClassGrid& c, const PlaneRect& r,
                   std::span<const double> s) { return reference::GrowRegion(p, w, c, r, s); }}};

TEST(GridTreeBoundaryTest, ANearTieFollowsTheSlotOrderOfItsSums) {
  // In slot order 0.1 + 0.2 + 0.3 is 0.6000000000000001, above 0.6; added
  // the other way round it is 0.6, a tie that would leave the cells alone.
  const auto store = std::make_unique<PointStore>();
  for (int x : {1, 2, 3}) store->AddPoint(1, x, 1);
  store->AddPoint(2, 4, 1);
  const double weights[4] = {0.1, 0.2, 0.3, 0.6};
  for (const auto& [name, grow] : BOTH_TREES) {
    ClassGrid work;
    work.Resize(10, 10);
    EXPECT_TRUE(grow(*store, work, work, PlaneRect{0, 0, 10, 10}, std::span<const double>(weights)));
    EXPECT_EQ(work.Cells(), std::vector<uint8_t>(100, 1)) << name;
  }
}

TEST(GridTreeBoundaryTest, APointOnTheCutLineLiesOnItsHighSide) {
  // Class 1 left of x = 75, class 2 from x = 75 on: the cut at 75 gets both
  // right. Were (75, 2) on the low side, the low side would tie (label 0).
  const auto store = std::make_unique<PointStore>();
  store->AddPoint(1, 74, 2);
  store->AddPoint(2, 75, 2);
  const double weights[2] = {0.5, 0.5};
  for (const auto& [name, grow] : BOTH_TREES) {
    ClassGrid work;
    work.Resize(150, 5);
    grow(*store, work, work, PlaneRect{0, 0, 150, 5}, std::span<const double>(weights));
    EXPECT_EQ(work.At(0, 0), 1) << name;
    EXPECT_EQ(work.At(74, 4), 1) << name;
    EXPECT_EQ(work.At(75, 0), 2) << name;
    EXPECT_EQ(work.At(149, 4), 2) << name;
  }
}

TEST(GridTreeBoundaryTest, ARegionOfExactlyTheMinimumIsConsidered) {
  const auto store = std::make_unique<PointStore>();
  store->AddPoint(2, 1, 1);
  const double weights[1] = {1};
  for (const auto& [name, grow] : BOTH_TREES) {
    ClassGrid work;
    work.Resize(MIN_RECT, MIN_RECT);
    EXPECT_TRUE(grow(*store, work, work, PlaneRect{0, 0, MIN_RECT, MIN_RECT}, std::span<const double>(weights))) << name;
    EXPECT_EQ(work.Cells(), std::vector<uint8_t>(MIN_RECT * MIN_RECT, 2)) << name;
  }
}

TEST(GridTreeBoundaryTest, AnUnsplitRegionKeepsThePaintingOfItsLastCandidate) {
  // On x the cut at 75 is the first with an error of 1/3; the only y
  // candidate, no cut, ties the classes and paints nothing, and its error on
  // the grid as the x search left it (the cut at 150) is 1/3 too. Equal
  // errors choose y, whose cut is the region's top: no split, and the cells
  // keep the x search's last candidate.
  const auto store = std::make_unique<PointStore>();
  store->AddPoint(1, 10, 2);
  store->AddPoint(2, 100, 2);
  store->AddPoint(1, 151, 2);
  const double weights[3] = {0.25, 0.5, 0.25};
  for (const auto& [name, grow] : BOTH_TREES) {
    ClassGrid work;
    work.Resize(152, 5);
    EXPECT_TRUE(grow(*store, work, work, PlaneRect{0, 0, 152, 5},
                     std::span<const double>(weights)));
    EXPECT_EQ(work.At(0, 0), 2) << name;
    EXPECT_EQ(work.At(149, 4), 2) << name;
    EXPECT_EQ(work.At(150, 0), 1) << name;
    EXPECT_EQ(work.At(151, 4), 1) << name;
    EXPECT_DOUBLE_EQ(RegionError(*store, work), 1.0 / 3.0) << name;
  }
}

}  // namespace
