// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/side_by_side.h"

#include <gtest/gtest.h>

#include <memory>

#include "vorlix/classifiers/grid_tree.h"

namespace {

// Checks the panels' layout, their contents, when they are run again and how their pixels map back
// to the plane. Each test draws this helper's twenty points through a fresh SideBySide and
// compares the outcome with fixed coordinates or with a separate run of the same classifier. The
// two classes lie far apart: class 1 has x from 20 to 47, class 2 from 400 to 445.
std::unique_ptr<PointStore> TwoClusters() {
  auto points = std::make_unique<PointStore>();
  points->ClearPoints();
  for (int i = 0; i < 10; ++i) {
    points->AddPoint(1, 20 + i * 3, 30 + i);
    points->AddPoint(2, 400 + i * 5, 150 + i);
  }
  return points;
}

TEST(SideBySideTest, PanelsStandInARowOrAColumnOfThePlanesShape) {
  struct Case {
    int width, height;
    PlaneRect first, last;
  };
  // The 16 is four gaps of 4 pixels, so the last panel starts at 4 + 2 * (189 + 4) = 390; the top
  // is (243 - 78) / 2 = 82, rounded down.
  const Case cases[] = {
      // (584 - 16) / 3 = 189 wide, 189 * 243 / 584 = 78 high, centred.
      {584, 243, {4, 82, 193, 160}, {390, 82, 579, 160}},
      // Tall: a column.
      {200, 600, {45, 4, 155, 334}, {}},
  };
  const auto points = TwoClusters();
  for (const Case& c : cases) {
    SideBySide panels;
    panels.Render(*points, c.width, c.height);
    ASSERT_EQ(panels.Panels().size(), 3u);
    const PlaneRect first = panels.Panels().front().rect;
    const PlaneRect last = panels.Panels().back().rect;
    // What the division leaves over must not widen the last panel: 568 is 3 * 189 + 1, and the odd
    // pixel stays outside.
    EXPECT_EQ(first.right - first.left, last.right - last.left);
    EXPECT_EQ(first.bottom - first.top, last.bottom - last.top);
    if (c.width > c.height) {
      EXPECT_EQ(first.left, c.first.left) << c.width;
      EXPECT_EQ(first.top, c.first.top);
      EXPECT_EQ(first.right, c.first.right);
      EXPECT_EQ(first.bottom, c.first.bottom);
      EXPECT_EQ(last.left, c.last.left);
      EXPECT_EQ(last.right, c.last.right);
    } else {
      EXPECT_EQ(first.left, last.left);
      EXPECT_LT(first.bottom, last.top);
    }
    EXPECT_EQ(panels.Width(), c.width);
    EXPECT_EQ(panels.Height(), c.height);
  }
}

TEST(SideBySideTest, EachPanelIsItsClassifiersRunWithItsErrors) {
  const auto points = TwoClusters();
  points->AddTestPoint(2, 30, 32);  // in the class-1 cluster: wrong everywhere
  SideBySide panels;
  panels.Render(*points, 584, 243);
  for (size_t i = 0; i < panels.Panels().size(); ++i) {
    const SideBySide::Panel& panel = panels.Panels()[i];
    ClassGrid own;
    own.Resize(584, 243);
    // Filled at the plane's full size, not the panel's, and by a classifier made anew. The shared
    // index also ties the panels' order to the table's.
    StandardClassifiers()[i].makeFast()->Fill(*points, own, [] {});
    EXPECT_EQ(panel.grid.Cells(), own.Cells()) << StandardClassifiers()[i].batchWord;
    EXPECT_EQ(panel.trainingError, RegionError(*points, own));
    // One test point, one miss: 1 / 1.
    EXPECT_EQ(panel.testError, 1.0);
    // The label's white box in the corner; the cells beyond it.
    EXPECT_EQ(panels.At(panel.rect.left, panel.rect.bottom - 1), (PictureColour{255, 255, 255}));
    // Right is exclusive, so the last column is right - 1.
    EXPECT_EQ(panels.At(panel.rect.right - 1, panel.rect.top), CellColour(own.At(583, 0)));
  }
  // The corner lies in the 4-pixel gap, which has the background's colour.
  EXPECT_EQ(panels.At(0, 0), (PictureColour{64, 64, 64}));
}

TEST(SideBySideTest, RunsAgainOnlyWhenThePointsOrTheSizeChange) {
  const auto points = TwoClusters();
  SideBySide panels;
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  EXPECT_TRUE(panels.Update(*points, 300, 200).Empty());
  // The number of points stays the same, so a comparison of counts alone would miss this change.
  points->trainingPoints[3].x += 1;
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  points->AddTestPoint(1, 5, 5);
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  EXPECT_FALSE(panels.Update(*points, 301, 200).Empty());
  EXPECT_TRUE(panels.Update(*points, 301, 200).Empty());
}

TEST(SideBySideTest, APanelPixelStandsForThePlanePixelsUnderIt) {
  const auto points = TwoClusters();
  SideBySide panels;
  panels.Render(*points, 584, 243);
  int x = 0;
  int y = 0;
  EXPECT_FALSE(panels.PlanePosition(0, 0, &x, &y));
  const PlaneRect second = panels.Panels()[1].rect;
  ASSERT_TRUE(panels.PlanePosition(second.left, second.top, &x, &y));
  EXPECT_EQ(x, 1);  // the middle of plane columns 0 to 2
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(panels.PlanePosition(second.right - 1, second.bottom - 1, &x, &y));
  // The last of 189 panel columns starts at 188 * 584 / 189 = 580 and stands for plane columns up
  // to 583, with 582 in the middle; the last of 78 rows likewise stands for 239 to 242.
  EXPECT_EQ(x, 582);
  EXPECT_EQ(y, 241);
}

TEST(SideBySideTest, PlanesTooSmallForPanelsShowOnlyTheBackground) {
  const auto points = TwoClusters();
  // No plane at all, one narrower than the four gaps (12 < 16), and one with width but no height.
  // Panels must come out with width 0, not a negative one.
  for (const auto& [width, height] : {std::pair(0, 0), std::pair(12, 9), std::pair(584, 0)}) {
    SideBySide panels;
    panels.Render(*points, width, height);
    EXPECT_EQ(panels.Pixels().size(), static_cast<size_t>(width) * height * 4);
    for (const SideBySide::Panel& panel : panels.Panels()) {
      EXPECT_EQ(panel.rect.right - panel.rect.left, 0) << width << "x" << height;
    }
  }
}

}  // namespace
