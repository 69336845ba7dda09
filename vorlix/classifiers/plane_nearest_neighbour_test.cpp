#include "vorlix/classifiers/plane_nearest_neighbour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The grid row by row, one digit per cell.
std::string Rows(const ClassGrid& grid) {
  std::string text;
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) text += static_cast<char>('0' + grid.At(x, y));
    text += "|";
  }
  return text;
}

class NearestNeighbourTest : public ::testing::Test {
 protected:
  std::string Fill(int width, int height) {
    grid.Resize(width, height);
    FillNearestNeighbour(*store, grid);
    return Rows(grid);
  }
  std::unique_ptr<PointStore> store = std::make_unique<PointStore>();
  ClassGrid grid;
};

TEST_F(NearestNeighbourTest, WithoutPointsNothingIsClassified) {
  EXPECT_EQ(Fill(3, 2), "000|000|");
}

TEST_F(NearestNeighbourTest, OnePointOfAnyTypeTakesThePlane) {
  store->AddPoint(7, 1, 1);
  EXPECT_EQ(Fill(3, 2), "777|777|");
}

TEST_F(NearestNeighbourTest, EqualDistancesGoToTheLaterSlot) {
  store->AddPoint(1, 0, 0);
  store->AddPoint(2, 2, 0);
  EXPECT_EQ(Fill(3, 1), "122|");
  store->ClearPoints();
  store->AddPoint(2, 2, 0);
  store->AddPoint(1, 0, 0);
  EXPECT_EQ(Fill(3, 1), "112|");
}

TEST_F(NearestNeighbourTest, PointsBeyondTheDiagonalAreNotTaken) {
  // On a 4 x 3 plane the diagonal is 5: (-3, -4) is exactly that far from
  // the corner and farther from every other pixel.
  store->AddPoint(1, -3, -4);
  EXPECT_EQ(Fill(4, 3), "1000|0000|0000|");
  store->AddPoint(2, INT32_MIN, INT32_MAX);
  EXPECT_EQ(Fill(4, 3), "1000|0000|0000|");
}

}  // namespace
