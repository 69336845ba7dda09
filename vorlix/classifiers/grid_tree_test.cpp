#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"

#include <gtest/gtest.h>

#include <memory>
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
