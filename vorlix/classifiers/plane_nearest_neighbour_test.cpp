// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_nearest_neighbour.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"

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

struct TieCase {
  int width;
  int height;
  int points;
};

// Points on a coarse lattice, in mirrored pairs and repeated, so that many
// cells lie equally far from two or more of them, in every slot order; and
// points exactly the diagonal away from a corner, or one pixel more. The
// planes run from a single cell to one filled on several threads.
TEST(NearestNeighbourTiesTest, EqualDistancesAndTheDiagonalComeOutAsTheLiteralFill) {
  const TieCase cases[] = {{1, 1, 3},     {1, 40, 6},     {40, 1, 6},       {5, 3, 4},
                           {37, 23, 12},  {64, 64, 40},   {130, 70, 90},    {300, 200, 300},
                           {61, 257, 60}, {1030, 1020, 16}};
  std::mt19937 rng(20051);
  for (const TieCase& c : cases) {
    for (int round = 0; round < 4; ++round) {
      const auto store = std::make_unique<PointStore>();
      store->ClearPoints();
      const int step = 1 + static_cast<int>(rng() % 6);
      const auto lattice = [&](int side) {
        const int cells = side / step + 3;
        return static_cast<int>(rng() % static_cast<unsigned>(cells)) * step - step;
      };
      while (store->trainingCount < c.points) {
        const int x = lattice(c.width);
        const int y = lattice(c.height);
        const uint8_t type = static_cast<uint8_t>(1 + rng() % 2);
        store->AddPoint(type, x, y);
        // Its mirror image about a column or a row, through a cell or
        // between two.
        const int mx = static_cast<int>(rng() % static_cast<unsigned>(c.width + 1));
        const int my = static_cast<int>(rng() % static_cast<unsigned>(c.height + 1));
        if (rng() % 2 == 0) {
          store->AddPoint(static_cast<uint8_t>(3 - type), 2 * mx - x + round % 2, y);
        } else {
          store->AddPoint(static_cast<uint8_t>(3 - type), x, 2 * my - y + round % 2);
        }
        if (rng() % 5 == 0) store->AddPoint(7, x, y);
      }
      store->AddPoint(1, -c.width, -c.height);
      store->AddPoint(2, 2 * c.width - 1, 2 * c.height - 1);
      store->AddPoint(7, 2 * c.width - 1, -c.height - round % 2);
      ClassGrid fast, literal;
      fast.Resize(c.width, c.height);
      literal.Resize(c.width, c.height);
      FillNearestNeighbour(*store, fast);
      reference::FillNearestNeighbour(*store, literal);
      EXPECT_EQ(fast.Cells(), literal.Cells())
          << c.width << "x" << c.height << " with " << store->trainingCount << " points, round "
          << round;
    }
  }
}

}  // namespace
