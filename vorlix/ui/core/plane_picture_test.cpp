#include "vorlix/ui/core/plane_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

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
  for (int x = 0; x < grid.Width(); ++x) {
    for (int y = 0; y < grid.Height(); ++y) {
      const uint8_t value = grid.At(x, y);
      if (value <= 2) current = CellColour(value);
      const size_t at = (static_cast<size_t>(y) * grid.Width() + x) * 4;
      pixels[at] = current.red;
      pixels[at + 1] = current.green;
      pixels[at + 2] = current.blue;
      pixels[at + 3] = 255;
    }
  }
  return pixels;
}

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
      text += c == MarkerColour(1) ? 'g' : c == MarkerColour(2) ? 'b' : c == CellColour(0) ? '.' : '?';
    }
    text += '\n';
  }
  return text;
}

TEST(PlanePictureTest, MarkersHaveTheirShapesAndAreClippedToThePlane) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(1, 4, 4);
  points->AddTestPoint(2, 17, 7);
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

TEST(PlanePictureTest, MarkersOfOtherTypesTakeTheColourSetLast) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(3, 3, 3);  // before any marker: the colour of the last cell
  points->AddPoint(2, 10, 3);
  points->AddTestPoint(0, 16, 3);
  ClassGrid grid;
  grid.Resize(20, 7);
  grid.Set(19, 6, 1);
  PlanePicture picture;
  picture.Render(grid, *points);
  EXPECT_EQ(picture.At(3, 3), CellColour(1));
  EXPECT_EQ(picture.At(10, 3), MarkerColour(2));
  EXPECT_EQ(picture.At(16, 3), MarkerColour(2));
}

TEST(PlanePictureTest, AnEmptyPlaneHasNoPixels) {
  const auto points = std::make_unique<PointStore>();
  points->AddPoint(1, 0, 0);
  ClassGrid grid;
  PlanePicture picture;
  picture.Render(grid, *points);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_TRUE(picture.Pixels().empty());
}

}  // namespace
