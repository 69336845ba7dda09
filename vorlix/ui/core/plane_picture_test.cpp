// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/plane_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three of the products fall on exact halves in single precision, which is what tells rounding
// rules apart: 0.3f * 255 is 76.5 and goes down to the even 76, 0.9f * 255 is 229.5 and goes up to
// the even 230. Rounding halves up would give 77 for the first, and multiplying in double
// precision would give 229 for 0.9f, whose product then stays just under the half.
TEST(PlanePictureTest, ChannelsRoundAsTheDriverRoundsThem) {
  struct Case {
    float intensity;
    int byte;
  };
  const Case cases[] = {{0.0f, 0}, {0.3f, 76}, {0.7f, 178}, {0.9f, 230}, {0.99f, 252}, {1.0f, 255}};
  for (const Case& c : cases) EXPECT_EQ(ChannelByte(c.intensity), c.byte) << c.intensity;
  EXPECT_EQ(CellColour(0), (PictureColour{76, 76, 76}));
  EXPECT_EQ(CellColour(1), (PictureColour{178, 252, 178}));
  EXPECT_EQ(CellColour(2), (PictureColour{178, 178, 252}));
  EXPECT_EQ(MarkerColour(1), (PictureColour{0, 230, 0}));
  EXPECT_EQ(MarkerColour(2), (PictureColour{0, 0, 230}));
}

// The cells as the view drew them, one point at a time, column by column,
// each taking the colour set last.
std::vector<uint8_t> LiteralCells(const ClassGrid& grid) {
  std::vector<uint8_t> pixels(grid.Cells().size() * 4);
  PictureColour current{255, 255, 255};
  // Columns have to be the outer loop: the current colour runs on from the bottom of one column to
  // the top of the next, so a walk row by row would give other values a different colour.
  for (int x = 0; x < grid.Width(); ++x) {
    for (int y = 0; y < grid.Height(); ++y) {
      const uint8_t value = grid.At(x, y);
      if (value <= 2) current = CellColour(value);
      // The walk goes down the columns but the bytes lie row by row: in a plane 37 wide, cell (2,
      // 1) starts at byte (37 + 2) * 4 = 156.
      const size_t at = (static_cast<size_t>(y) * grid.Width() + x) * 4;
      pixels[at] = current.red;
      pixels[at + 1] = current.green;
      pixels[at + 2] = current.blue;
      pixels[at + 3] = 255;
    }
  }
  return pixels;
}

// No point is added, so no marker covers a cell and the whole buffer can be compared with
// LiteralCells. The unequal sides make a mix-up of rows and columns show.
TEST(PlanePictureTest, EachPixelShowsItsOwnCellAndOtherValuesTakeTheColourBefore) {
  const auto points = std::make_unique<PointStore>();
  const std::vector<std::vector<uint8_t>> columnsOfValues = {
      {0, 1, 2},           // classes only
      {7, 1, 9, 2, 0, 3},  // other values, one first of all
      {2, 2, 250},
  };
  for (const auto& values : columnsOfValues) {
    ClassGrid grid;
    grid.Resize(37, 11);
    for (int y = 0; y < grid.Height(); ++y) {
      for (int x = 0; x < grid.Width(); ++x) {
        // With the six values, cell (0, 0) takes 7 and must stay white. Cell (1, 0) takes index 5,
        // the value 3, and looks back to the foot of column 0: (0, 10) holds 7, so the colour
        // comes from (0, 9), which holds 2.
        grid.Set(x, y, values[(x * 5 + y * 3 + x * y) % values.size()]);
      }
    }
    PlanePicture picture;
    picture.Render(grid, *points);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 11);
    EXPECT_EQ(picture.Pixels(), LiteralCells(grid));
  }
}

// The picture as letters: g and b for the markers' green and blue, . for the
// dark grey of an unclassified cell.
std::string Letters(const PlanePicture& picture) {
  std::string text;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const PictureColour c = picture.At(x, y);
      // A colour that is none of the three becomes a question mark, so an unexpected pixel shows
      // in the printed picture instead of passing for background.
      text += c == MarkerColour(1) ? 'g' : c == MarkerColour(2) ? 'b' : c == CellColour(0) ? '.' : '?';
    }
    text += '\n';
  }
  return text;
}

TEST(PlanePictureTest, MarkersHaveTheirShapesAndAreClippedToThePlane) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(1, 4, 4);
  // The square spans columns 11 to 23 and rows 1 to 13. The plane ends at row 11, so the lower
  // edge is cut off, while the right edge just fits into the last column.
  points->AddTestPoint(2, 17, 7);
  // The circle spans columns -4 to 2 and the filled square -2 to 0, so what remains of the marker
  // lies in the first three columns from row 6 down.
  points->AddPoint(2, -1, 9);      // partly outside the left edge
  points->AddPoint(1, 2000000000, -2000000000);  // far away: nothing shows
  ClassGrid grid;
  grid.Resize(24, 12);
  PlanePicture picture;
  picture.Render(grid, *points);
  EXPECT_EQ(Letters(picture),
            "........................\n"
            "...ggg.....bbbbbbbbbbbbb\n"
            "..g...g....b...........b\n"
            ".ggggggg...b...........b\n"
            ".g.ggg.g...b...........b\n"
            ".ggggggg...b...........b\n"
            "b.g...g....b....bbb....b\n"
            ".b.ggg.....b....bbb....b\n"
            "bbb........b....bbb....b\n"
            "b.b........b...........b\n"
            "bbb........b...........b\n"
            ".b.........b...........b\n");
}

TEST(PlanePictureTest, ScaledMarkersShrinkToThreePixelsAndNeverGrow) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(1, 4, 4);
  points->AddTestPoint(2, 17, 7);
  ClassGrid grid;
  grid.Resize(24, 12);
  PlanePicture plain;
  plain.Render(grid, *points);
  // A panel at full size or larger must give the very pixels of a picture whose scale was never
  // set.
  for (const double scale : {1.0, 2.5}) {
    PlanePicture scaled;
    scaled.SetMarkerScale(scale);
    scaled.Render(grid, *points);
    EXPECT_EQ(scaled.Pixels(), plain.Pixels()) << scale;
  }
  PlanePicture half;
  // The scale is set before Render because only the next drawing takes it. The test square's reach
  // goes from 6 to 3, columns 14 to 20 around x = 17, while the filled centre stays 3 x 3.
  half.SetMarkerScale(0.5);
  half.Render(grid, *points);
  PlanePicture tiny;
  // A reach of 6 * 0.05 = 0.3 would leave nothing to see; the lower limit holds it at 1, so the
  // test marker becomes columns 16 to 18.
  tiny.SetMarkerScale(0.05);
  tiny.Render(grid, *points);
  // Half size: the circle of radius 2, the test square's reach 3.
  EXPECT_EQ(Letters(half),
            "........................\n"
            "........................\n"
            "...ggg..................\n"
            "...gggg.................\n"
            "..ggggg.......bbbbbbb...\n"
            "...gggg.......b.....b...\n"
            "...ggg........b.bbb.b...\n"
            "..............b.bbb.b...\n"
            "..............b.bbb.b...\n"
            "..............b.....b...\n"
            "..............bbbbbbb...\n"
            "........................\n");
  // However small the panel, 3 pixels across.
  EXPECT_EQ(Letters(tiny),
            "........................\n"
            "........................\n"
            "........................\n"
            "....g...................\n"
            "...ggg..................\n"
            "....g...................\n"
            "................bbb.....\n"
            "................bbb.....\n"
            "................bbb.....\n"
            "........................\n"
            "........................\n"
            "........................\n");
}

TEST(PlanePictureTest, MarkersOfOtherTypesTakeTheColourSetLast) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(3, 3, 3);  // before any marker: the colour of the last cell
  points->AddPoint(2, 10, 3);
  points->AddTestPoint(0, 16, 3);
  ClassGrid grid;
  grid.Resize(20, 7);
  // This is the last cell in drawing order and the only one of class 1, so its colour can reach
  // the first marker only by being carried over from the cells.
  grid.Set(19, 6, 1);
  PlanePicture picture;
  picture.Render(grid, *points);
  EXPECT_EQ(picture.At(3, 3), CellColour(1));
  EXPECT_EQ(picture.At(10, 3), MarkerColour(2));
  // Test points are drawn after the training points, so the type 0 marker takes the blue that the
  // training point of type 2 set.
  EXPECT_EQ(picture.At(16, 3), MarkerColour(2));
}

// The grid is never given a size. The point at (0, 0) checks that a marker finds no pixel to draw
// on even at the origin.
TEST(PlanePictureTest, AnEmptyPlaneHasNoPixels) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(1, 0, 0);
  ClassGrid grid;
  PlanePicture picture;
  picture.Render(grid, *points);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_TRUE(picture.Pixels().empty());
}

// A picture kept up to date step by step against one drawn anew each time:
// the same pixels, and none changed outside the rows Update names.
class PictureUpdateTest : public ::testing::Test {
 protected:
  // The kept picture has not drawn yet, so the first Update of each test meets a new size and has
  // to draw everything.
  void SetUp() override { grid.Resize(41, 23); }

  // The pixels are copied before Update, since that copy is the only record of what the rows
  // outside the returned range held. A failed ASSERT leaves just this helper, so the calling test
  // goes on with its next step.
  void ExpectUpdateMatchesRender(const char* step) {
    const std::vector<uint8_t> before = kept.Pixels();
    const PictureRows rows = kept.Update(grid, *points);
    PlanePicture fresh;
    // The fresh picture has no earlier drawing to lean on, so it cannot share a stale cell or
    // marker with the kept one.
    fresh.Render(grid, *points);
    ASSERT_EQ(kept.Pixels(), fresh.Pixels()) << step;
    // After a change of size the old rows have no counterpart to compare with.
    if (before.size() != kept.Pixels().size()) return;
    const size_t rowBytes = static_cast<size_t>(grid.Width()) * PICTURE_BYTES_PER_PIXEL;
    for (int y = 0; y < grid.Height(); ++y) {
      if (y >= rows.first && y < rows.last) continue;
      // A row 41 pixels wide is 164 bytes, so row 5 is compared from byte 820 up to, but not
      // including, byte 984.
      ASSERT_TRUE(std::equal(before.begin() + y * rowBytes, before.begin() + (y + 1) * rowBytes,
                             kept.Pixels().begin() + y * rowBytes))
          << step << ": row " << y << " changed outside rows " << rows.first << " to " << rows.last;
    }
  }

  ClassGrid grid;
  const std::unique_ptr<PointStore> points = std::make_unique<PointStore>();
  // One picture lives through all steps of a test, so each Update starts from the pixels and
  // markers the step before left.
  PlanePicture kept;
};

// The steps build on one another and their order matters: the cell of another value, for instance,
// has to be followed by the step that puts a class back, to test the return to drawing row by row.
TEST_F(PictureUpdateTest, EveryStepShowsWhatAFullDrawingShows) {
  struct Step {
    const char* name;
    std::function<void(ClassGrid&, PointStore&)> apply;
  };
  const Step steps[] = {
      {"first drawing", [](ClassGrid&, PointStore&) {}},
      {"nothing changed", [](ClassGrid&, PointStore&) {}},
      {"a point in the middle", [](ClassGrid&, PointStore& p) { p.AddPoint(1, 20, 11); }},
      {"a point across the corner", [](ClassGrid&, PointStore& p) { p.AddPoint(2, 0, 0); }},
      {"a test point over the edge", [](ClassGrid&, PointStore& p) { p.AddTestPoint(1, 38, 21); }},
      {"a point far away", [](ClassGrid&, PointStore& p) { p.AddPoint(1, -2000000000, 2000000000); }},
      {"one cell", [](ClassGrid& g, PointStore&) { g.Set(7, 5, 2); }},
      {"a band of rows", [](ClassGrid& g, PointStore&) {
         // Rows 9 to 13 run beneath the circle around (20, 11), so the changed cells may not cover
         // the marker.
         for (int y = 9; y < 14; ++y) g.FillRow(y, 0, g.Width(), 1);
       }},
      {"the last cell, whose colour goes on to markers of other types",
       [](ClassGrid& g, PointStore& p) {
         p.AddPoint(7, 30, 4);
         g.Set(g.Width() - 1, g.Height() - 1, 2);
       }},
      {"the last cell again", [](ClassGrid& g, PointStore&) { g.Set(g.Width() - 1, g.Height() - 1, 1); }},
      {"a cell of another value", [](ClassGrid& g, PointStore&) { g.Set(3, 2, 9); }},
      {"back to classes only", [](ClassGrid& g, PointStore&) { g.Set(3, 2, 0); }},
      {"the points moved out from under",
       [](ClassGrid&, PointStore& p) {
         // Every earlier marker goes at once, and the cells beneath them must come back although
         // no cell changed.
         p.ClearPoints();
         p.AddTestPoint(2, 5, 5);
       }},
      {"all cells", [](ClassGrid& g, PointStore&) {
         for (int y = 0; y < g.Height(); ++y) g.FillRow(y, 0, g.Width(), static_cast<uint8_t>(y % 3));
       }},
      {"a new size", [](ClassGrid& g, PointStore&) { g.Resize(17, 30); }},
      {"no plane", [](ClassGrid& g, PointStore&) { g.Resize(0, 0); }},
      {"a plane again", [](ClassGrid& g, PointStore& p) {
         // The test point at (5, 5) is still in the store, so its square is clipped on this
         // smaller plane together with the new marker in the corner.
         g.Resize(12, 9);
         p.AddPoint(1, 11, 8);
       }},
  };
  for (const Step& step : steps) {
    step.apply(grid, *points);
    ExpectUpdateMatchesRender(step.name);
  }
}

TEST_F(PictureUpdateTest, RandomStepsShowWhatAFullDrawingShows) {
  uint32_t seed = 2024;
  // A linear congruential generator that wraps at 32 bits; the fixed seed repeats the same run
  // each time the built test starts. The low 8 bits are shifted out because they repeat after
  // short periods. The bound must be above 0, since it divides.
  const auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (int step = 0; step < 400; ++step) {
    switch (next(6)) {
      case 0:
        // Values run from 0 to 3, and a 3 forces whole drawings until another step overwrites that
        // cell.
        grid.Set(next(grid.Width()), next(grid.Height()), static_cast<uint8_t>(next(4)));
        break;
      case 1:
        grid.FillRow(next(grid.Height()), 0, grid.Width(), static_cast<uint8_t>(next(3)));
        break;
      case 2:
        // On the 41 wide plane x runs from -10 to 50. The test square reaches 6 at most, so some
        // markers lie wholly outside and others cross an edge.
        points->AddPoint(static_cast<uint8_t>(next(4)), next(grid.Width() + 20) - 10,
                         next(grid.Height() + 20) - 10);
        break;
      case 3:
        points->AddTestPoint(static_cast<uint8_t>(next(3)), next(grid.Width() + 20) - 10,
                             next(grid.Height() + 20) - 10);
        break;
      case 4:
        // About one step in 48 clears the points, so markers pile up and overlap in between.
        if (next(8) == 0) points->ClearPoints();
        break;
      default:
        break;  // a repaint with nothing changed
    }
    // The temporary string lives until the call returns, so the pointer stays valid throughout.
    ExpectUpdateMatchesRender(("random step " + std::to_string(step)).c_str());
  }
}

}  // namespace

namespace {

TEST(PlanePictureTest, ShadedCellsFadeTowardsTheGreyOfNoClassAndKeepTheirMarkers) {
  EXPECT_EQ(ShadedColour(1, 255), CellColour(1));
  EXPECT_EQ(ShadedColour(2, 255), CellColour(2));
  // A tie keeps a quarter of the way from the grey: 76 + (178 - 76) * 64 / 255.
  EXPECT_EQ(ShadedColour(1, 0), (PictureColour{101, 120, 101}));
  const auto points = std::make_unique<PointStore>();
  points->ClearPoints();
  points->AddPoint(1, 5, 5);
  ClassGrid grid;
  grid.Resize(20, 10);
  // Rows 0 to 4 are class 1 and the rest 0, so the same shades meet cells that fade and cells that
  // must not.
  for (int y = 0; y < 10; ++y) grid.FillRow(y, 0, 20, y < 5 ? 1 : 0);
  std::vector<uint8_t> shades(200);
  // The remainder is the column, so the margin grows from 0 on the left to 19 * 13 = 247 on the
  // right, which still fits a byte.
  for (size_t i = 0; i < shades.size(); ++i) shades[i] = static_cast<uint8_t>(i % 20 * 13);
  PlanePicture shaded;
  shaded.Render(grid, *points, shades);
  EXPECT_EQ(shaded.At(0, 0), ShadedColour(1, 0));
  EXPECT_EQ(shaded.At(19, 4), ShadedColour(1, 19 * 13));
  EXPECT_EQ(shaded.At(15, 9), CellColour(0));  // no class, no shade
  // Markers go on after the cells and keep their full colour, whatever the shade below.
  EXPECT_EQ(shaded.At(5, 5), MarkerColour(1));
  // The next Update draws the cells as they are, unshaded.
  shaded.Update(grid, *points);
  // The grid has not changed since the shaded drawing, so an Update that looked only for changed
  // cells would leave the faded colours standing.
  PlanePicture plain;
  plain.Render(grid, *points);
  EXPECT_EQ(shaded.Pixels(), plain.Pixels());
  // Shades of another size shade nothing.
  shaded.Render(grid, *points, std::vector<uint8_t>(7));
  EXPECT_EQ(shaded.Pixels(), plain.Pixels());
}

}  // namespace
