// SPDX-License-Identifier: BSD-3-Clause
// How sure each classifier is of each cell, from what its run kept.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vorlix/classifiers/plane_classifier.h"

namespace {

struct Placed {
  uint8_t type;
  int x, y;
};

std::vector<uint8_t> ShadesAfterRun(const char* word, int width, int height,
                                    const std::vector<Placed>& placed) {
  const auto points = std::make_unique<PointStore>();
  points->ClearPoints();
  for (const Placed& p : placed) points->AddPoint(p.type, p.x, p.y);
  ClassGrid grid;
  grid.Resize(width, height);
  const auto classifier = FindClassifier(StandardClassifiers(), word)->makeFast();
  classifier->Fill(*points, grid, [] {});
  std::vector<uint8_t> shades;
  EXPECT_TRUE(classifier->Shades(shades)) << word;
  EXPECT_EQ(shades.size(), grid.Cells().size()) << word;
  return shades;
}

TEST(ClassifierShadesTest, NearestNeighbourComparesTheNearestOtherClass) {
  const std::vector<uint8_t> shades = ShadesAfterRun("nn", 11, 2, {{1, 0, 0}, {2, 10, 0}});
  EXPECT_EQ(shades[0], 255);  // on a point, the other 10 away
  EXPECT_EQ(shades[2], 153);  // (8 - 2) / 10
  EXPECT_EQ(shades[5], 0);    // as near to both
  // Points off the plane count as the fill counts them.
  const std::vector<uint8_t> far = ShadesAfterRun("nn", 4, 1, {{1, -3, 0}, {2, 1000, 0}});
  EXPECT_EQ(far[0], 253);  // (1000 - 3) / 1003
  EXPECT_EQ(ShadesAfterRun("nn", 3, 3, {{2, 1, 1}})[4], 255);  // one class only
  EXPECT_EQ(ShadesAfterRun("nn", 3, 3, {})[4], 0);             // no points
}

TEST(ClassifierShadesTest, TheTreeShadesEachRegionByItsMajoritysShare) {
  // The cut at 75 leaves the left region pure and the right one 2 to 1.
  const std::vector<uint8_t> shades = ShadesAfterRun(
      "tree", 150, 10, {{1, 10, 5}, {1, 20, 5}, {2, 100, 5}, {2, 110, 5}, {1, 120, 5}});
  EXPECT_EQ(shades[0], 255);
  EXPECT_EQ(shades[74], 255);
  EXPECT_EQ(shades[75], 85);
  EXPECT_EQ(shades[149 + 9 * 150], 85);
}

TEST(ClassifierShadesTest, BoostingShadesByTheVotesMargin) {
  // A perfect first tree is the whole vote: sure where it painted a class.
  const std::vector<uint8_t> shades =
      ShadesAfterRun("boost", 150, 10, {{1, 10, 5}, {1, 20, 5}, {2, 100, 5}});
  EXPECT_EQ(shades[0], 255);
  EXPECT_EQ(shades[149], 255);
  EXPECT_EQ(ShadesAfterRun("boost", 30, 30, {})[0], 0);
}

}  // namespace
