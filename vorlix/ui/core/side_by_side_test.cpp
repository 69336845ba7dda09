// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/side_by_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/ui/core/error_figure.h"
#include "vorlix/ui/core/pixel_font.h"

namespace {

// Tests the side-by-side pane on small fixed sets of points, from its layout down to single
// pixels. Each test renders or updates a SideBySide of its own and then reads back its rectangles,
// grids and colours. Expected texts are drawn on a second PixelCanvas with the built-in font and
// compared pixel by pixel, and expected grids come from classifiers made afresh from the standard
// table. Most numbers follow from the two clusters built here on a 584 x 243 pane, so moving a
// point or changing that size changes the expected regions, panel sizes and positions too.
std::unique_ptr<PointStore> TwoClusters() {
  auto points = std::make_unique<PointStore>();
  points->ClearPoints();
  for (int i = 0; i < 10; ++i) {
    // Class 1 covers x 20 to 47 and y 30 to 39, class 2 x 400 to 445 and y 150 to 159. The wide
    // gap between them lets a test point placed in one cluster with the other's class count as an
    // error for each classifier.
    points->AddPoint(1, 20 + i * 3, 30 + i);
    points->AddPoint(2, 400 + i * 5, 150 + i);
  }
  return points;
}

// Points over the top of a tall plane.
std::unique_ptr<PointStore> TopOfATallPlane() {
  auto points = std::make_unique<PointStore>();
  points->ClearPoints();
  // The classes alternate along a diagonal from (10, 20) to (285, 295), so the span is as wide as
  // it is high and leaves the lower two thirds of a 900-pixel plane empty.
  for (int i = 0; i < 12; ++i) points->AddPoint(static_cast<uint8_t>(1 + i % 2), 10 + i * 25, 20 + i * 25);
  return points;
}

TEST(SideBySideTest, PanelsShowTheRegionOfThePointsInARowOrAColumn) {
  struct Case {
    const char* name;
    std::unique_ptr<PointStore> points;
    int width, height;
    PlaneRect region;
    bool inRow;
  };
  // Right and bottom are exclusive and the region is cut off at the plane's edges. For the
  // clusters the right edge is 445 + 42 + 1 = 488, while 20 - 42 falls below zero and becomes 0.
  // For the tall plane a margin of 27 would give 285 + 27 + 1 = 313, which is cut to the width of
  // 300.
  Case cases[] = {
      // The clusters span 20..445 x 30..159: a margin of 42 round them.
      {"clusters", TwoClusters(), 584, 243, {0, 0, 488, 202}, true},
      // Panels of a squarish region are larger one below the other.
      {"tall", TopOfATallPlane(), 300, 900, {0, 0, 300, 323}, false},
      // A single point: a region of a quarter of the plane about it.
      {"one point", nullptr, 584, 243, {81, 40, 227, 100}, true},
  };
  cases[2].points = std::make_unique<PointStore>();
  cases[2].points->ClearPoints();
  cases[2].points->AddPoint(1, 153, 69);
  for (const Case& c : cases) {
    SideBySide panels;
    panels.Render(*c.points, c.width, c.height);
    const PlaneRect region = panels.Region();
    EXPECT_EQ(region.left, c.region.left) << c.name;
    EXPECT_EQ(region.top, c.region.top) << c.name;
    EXPECT_EQ(region.right, c.region.right) << c.name;
    EXPECT_EQ(region.bottom, c.region.bottom) << c.name;
    // The row and column checks below need a first panel, so a wrong count ends the test here
    // before front() is called.
    ASSERT_EQ(panels.Panels().size(), 3u);
    const PlaneRect first = panels.Panels().front().rect;
    const int panelWidth = first.right - first.left;
    const int panelHeight = first.bottom - first.top;
    ASSERT_GT(panelWidth, 0) << c.name;
    // Square cells: the panel has the region's shape, to a pixel.
    const int64_t regionWidth = region.right - region.left;
    const int64_t regionHeight = region.bottom - region.top;
    // Compares the two aspect ratios by cross-multiplying, which avoids division. One pixel more
    // or less in the panel changes a product by a side of the region, so the bound allows for
    // rounding. A panel of 189 x 78 for a region of 488 x 202 gives 38178 against 38064, a
    // difference of 114 and well below 488.
    EXPECT_LT(std::abs(panelWidth * regionHeight - panelHeight * regionWidth),
              std::max(regionWidth, regionHeight))
        << c.name;
    PlaneRect before;
    for (const SideBySide::Panel& panel : panels.Panels()) {
      EXPECT_EQ(panel.rect.right - panel.rect.left, panelWidth) << c.name;
      EXPECT_EQ(panel.rect.bottom - panel.rect.top, panelHeight) << c.name;
      // The caption right below its panel, as wide, and inside the pane.
      EXPECT_EQ(panel.caption.top, panel.rect.bottom) << c.name;
      EXPECT_EQ(panel.caption.left, panel.rect.left) << c.name;
      EXPECT_EQ(panel.caption.right, panel.rect.right) << c.name;
      EXPECT_LE(panel.caption.bottom, c.height) << c.name;
      EXPECT_GE(panel.rect.left, PANEL_GAP) << c.name;
      EXPECT_LE(panel.rect.right, c.width - PANEL_GAP) << c.name;
      // The first panel has no predecessor; from the second on, "before" holds the picture
      // rectangle of the panel just checked.
      if (&panel != &panels.Panels().front()) {
        if (c.inRow) {
          EXPECT_EQ(panel.rect.top, before.top) << c.name;
          EXPECT_EQ(panel.rect.left, before.right + PANEL_GAP) << c.name;
        } else {
          EXPECT_EQ(panel.rect.left, before.left) << c.name;
          // In a column the caption of the panel above lies between the two pictures, so its
          // height is added to the gap.
          EXPECT_EQ(panel.rect.top, before.bottom + (panel.caption.bottom - panel.caption.top) + PANEL_GAP)
              << c.name;
        }
      }
      before = panel.rect;
    }
    EXPECT_EQ(panels.Width(), c.width);
    EXPECT_EQ(panels.Height(), c.height);
  }
}

// The caption's pixels as the built-in font draws these lines.
bool CaptionReads(const SideBySide& panels, const PlaneRect& caption,
                  const std::vector<std::string>& lines) {
  PixelCanvas expected;
  // As large as the pane, so that the same coordinates can be used on both canvases.
  expected.Reset(panels.Width(), panels.Height(), {64, 64, 64});
  const int lineHeight = (GLYPH_HEIGHT + 2) * PANEL_TEXT_SCALE;
  for (size_t i = 0; i < lines.size(); ++i) {
    expected.Text(caption.left, caption.top + 2 * PANEL_TEXT_SCALE + static_cast<int>(i) * lineHeight,
                  lines[i], {255, 255, 255}, caption, PANEL_TEXT_SCALE);
  }
  for (int y = caption.top; y < caption.bottom; ++y) {
    for (int x = caption.left; x < caption.right; ++x) {
      // Background pixels are compared as well, so a stray or additional text in the caption fails
      // just as a missing one does.
      if (!(panels.At(x, y) == expected.At(x, y))) return false;
    }
  }
  return true;
}

TEST(SideBySideTest, EachPanelIsItsClassifiersRunWithItsErrorsInPercent) {
  const auto points = TwoClusters();
  SideBySide panels;
  panels.Render(*points, 584, 243);
  // Without test points there is no test error.
  const SideBySide::Panel& untested = panels.Panels()[0];
  EXPECT_TRUE(CaptionReads(panels, untested.caption, {"1-NN", "TRAIN 0.0%", "TEST -"}));
  points->AddTestPoint(2, 30, 32);  // in the class-1 cluster: wrong everywhere
  panels.Render(*points, 584, 243);
  for (size_t i = 0; i < panels.Panels().size(); ++i) {
    const SideBySide::Panel& panel = panels.Panels()[i];
    ClassGrid own;
    own.Resize(584, 243);
    // A new classifier from the same table row fills a grid of the pane's size. Comparing whole
    // grids shows that a panel's run covers the full plane, not just the region it displays.
    StandardClassifiers()[i].makeFast()->Fill(*points, own, [] {});
    EXPECT_EQ(panel.grid.Cells(), own.Cells()) << StandardClassifiers()[i].batchWord;
    EXPECT_EQ(panel.trainingError, RegionError(*points, own));
    // The single test point is misclassified, so the error is 1 of 1, shown as 100.0%.
    EXPECT_EQ(panel.testError, 1.0);
    EXPECT_TRUE(CaptionReads(panels, panel.caption,
                             {StandardClassifiers()[i].panelTitle,
                              "TRAIN " + ErrorPercentText(panel.trainingError), "TEST 100.0%"}))
        << i;
    // A corner of the panel shows the cell of the plane under it.
    int x = 0;
    int y = 0;
    // The top right corner is far from both clusters, so no point marker hides the cell's colour.
    // The right edge is exclusive, hence the - 1.
    ASSERT_TRUE(panels.PlanePosition(panel.rect.right - 1, panel.rect.top, &x, &y));
    EXPECT_EQ(panels.At(panel.rect.right - 1, panel.rect.top), CellColour(own.At(x, y)));
  }
  // The pane's corner lies in the gap round the panels and keeps the background colour.
  EXPECT_EQ(panels.At(0, 0), (PictureColour{64, 64, 64}));
}

TEST(SideBySideTest, TheLegendNamesTheClassesAndWhenShadedTheShades) {
  const auto points = TwoClusters();
  SideBySide panels;
  const PlaneLabels labels{"petal length", "petal width", {"setosa", "virginica"}};
  panels.SetLabels(&labels);
  panels.Render(*points, 584, 243, true);
  const SideBySide::Panel& first = panels.Panels()[0];
  // The legend starts one gap below the captions, its left edge in line with the first panel.
  const int top = first.caption.bottom + PANEL_GAP;
  const int swatch = GLYPH_HEIGHT * PANEL_TEXT_SCALE;
  EXPECT_EQ(panels.At(first.rect.left, top), CellColour(1));
  EXPECT_EQ(panels.At(first.rect.left + swatch - 1, top + swatch - 1), CellColour(1));
  // The second swatch after the first name, and the shades from a tie to sure.
  const int second = first.rect.left + swatch + 4 + TextWidth("SETOSA", PANEL_TEXT_SCALE) + 16;
  EXPECT_EQ(panels.At(second, top), CellColour(2));
  // Adds up the legend from left to right: 4 pixels between a swatch or the bar and its text, 16
  // between one item and the next.
  const int bar = second + swatch + 4 + TextWidth("VIRGINICA", PANEL_TEXT_SCALE) + 16 +
                  TextWidth("UNSURE", PANEL_TEXT_SCALE) + 4;
  EXPECT_EQ(panels.At(bar, top), ShadedColour(1, 0));
  // The bar is 64 pixels wide, so offset 63 is its last column and has the strongest shade.
  EXPECT_EQ(panels.At(bar + 63, top), ShadedColour(1, 255));
  // The axes' names after the shades, on the next line where the pane ends.
  const int lineHeight = (GLYPH_HEIGHT + 2) * PANEL_TEXT_SCALE;
  PixelCanvas expected;
  expected.Reset(584, 243, {64, 64, 64});
  expected.Text(first.rect.left, top + lineHeight, "X: petal length", {255, 255, 255},
                {0, 0, 584, 243}, PANEL_TEXT_SCALE);
  for (int x = first.rect.left; x < first.rect.left + TextWidth("X: PETAL LENGTH", 2); ++x) {
    for (int y = top + lineHeight; y < top + lineHeight + GLYPH_HEIGHT * 2; ++y) {
      ASSERT_EQ(panels.At(x, y), expected.At(x, y)) << x << "," << y;
    }
  }
  // Unshaded, no bar; without labels, "CLASS 1" where the first name was.
  panels.SetLabels(nullptr);
  panels.Render(*points, 584, 243, false);
  EXPECT_EQ(panels.At(bar + 63, top), (PictureColour{64, 64, 64}));
}

TEST(SideBySideTest, RunsAgainOnlyWhenThePointsOrTheSizeChange) {
  const auto points = TwoClusters();
  SideBySide panels;
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  EXPECT_TRUE(panels.Update(*points, 300, 200).Empty());
  // Moves a point in place, leaving the number of points as it was: a comparison of counts alone
  // would miss this.
  points->trainingPoints[3].x += 1;
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  points->AddTestPoint(1, 5, 5);
  EXPECT_FALSE(panels.Update(*points, 300, 200).Empty());
  // One pixel more in width is enough for a new run, and the call after it finds the new size
  // remembered.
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
  // Takes the second panel, so that a position which ignores the panel's own offset in the pane
  // would fail.
  const PlaneRect second = panels.Panels()[1].rect;
  // The region is 488 x 202 pixels from the plane's corner, a panel 189 x 78.
  ASSERT_TRUE(panels.PlanePosition(second.left, second.top, &x, &y));
  // Three panels and four gaps share the width: (584 - 16) / 3 gives 189 pixels. Each then stands
  // for 488 / 189, about 2.58 plane columns, so the first reaches into column 2.
  EXPECT_EQ(x, 1);  // the middle of plane columns 0 to 2
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(panels.PlanePosition(second.right - 1, second.bottom - 1, &x, &y));
  // The last panel column begins at 188 * 488 / 189, about 485.4, and so covers plane columns 485
  // to 487, with 486 in the middle. The rows work alike: 199 to 201, middle 200.
  EXPECT_EQ(x, 486);
  EXPECT_EQ(y, 200);
}

TEST(SideBySideTest, PlanesTooSmallForPanelsShowOnlyTheBackground) {
  const auto points = TwoClusters();
  // An empty pane, one narrower and lower than the gaps alone need (12 and 9 pixels against at
  // least 16 in a row), and one with width but no height.
  for (const auto& [width, height] : {std::pair(0, 0), std::pair(12, 9), std::pair(584, 0)}) {
    SideBySide panels;
    panels.Render(*points, width, height);
    // The cast comes first so that the product is computed in size_t; the 4 is the bytes of a
    // pixel. Even without room for panels the buffer must match the pane's size.
    EXPECT_EQ(panels.Pixels().size(), static_cast<size_t>(width) * height * 4);
    for (const SideBySide::Panel& panel : panels.Panels()) {
      EXPECT_EQ(panel.rect.right - panel.rect.left, 0) << width << "x" << height;
    }
  }
}

}  // namespace
