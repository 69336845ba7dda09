// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// A colour as the screen shows it: red, green and blue bytes.
struct PictureColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const PictureColour&) const = default;
};

// The byte a colour channel of intensity c (0 to 1) becomes on screen: c in
// single precision times 255, rounded half to even, as the OpenGL driver
// converts it. So 0.3 gives 76, 0.7 gives 178, 0.99 gives 252, 0.9 gives 230.
uint8_t ChannelByte(float intensity);

// The colour of a cell of value 1 or 2, or 0 for no class.
PictureColour CellColour(uint8_t value);
// The colour of a point marker of type 1 or 2.
PictureColour MarkerColour(uint8_t type);
// The colour of a cell of class 1 or 2 whose margin is `shade` (255 sure).
PictureColour ShadedColour(uint8_t value, uint8_t shade);

// Bytes of a pixel of the picture: red, green, blue and an opaque 255, the
// layout a texture takes without conversion.
constexpr int PICTURE_BYTES_PER_PIXEL = 4;

// Rows first to last - 1 of a picture; none when last <= first.
struct PictureRows {
  int first = 0;
  int last = 0;

  bool Empty() const { return last <= first; }
  // The smallest run of rows holding both.
  PictureRows Joined(PictureRows other) const;
};

// The whole plane as one image, rows from the top, PICTURE_BYTES_PER_PIXEL
// bytes a pixel and no padding: pixel (x, y) shows the cell (x, y) of classGrid, and the
// markers of the training points and then of the test points are drawn on
// top, clipped to the plane.
//
// A training point (x, y) shows as a 12-sided outline through the columns
// x - 3 to x + 3 (the circle of radius 3) and a filled 3 x 3 square on it; a
// test point as the outline of the 13 x 13 square from (x - 6, y - 6) to
// (x + 6, y + 6), its upper-left corner and a filled 3 x 3 square on it.
//
// A cell or point of any other value keeps the colour drawn just before it:
// cells are drawn column by column from the left, each column from the top,
// then the markers; the colour before the first cell is white.
class PlanePicture {
 public:
  // Draws the whole picture of the grid and points; the picture takes the
  // grid's size.
  void Render(const ClassGrid& grid, const PointStore& points);
  // The same with each cell of class 1 or 2 shaded by how sure the
  // classifier is of it (one byte a cell, 255 sure): its colour fades
  // towards the grey of no class as the margin goes to 0. Shades of another
  // size leave the cells as Render draws them. The next Update draws anew.
  void Render(const ClassGrid& grid, const PointStore& points, const std::vector<uint8_t>& shades);
  // Brings the picture to what Render would draw now, drawing again only the
  // rows of cells that changed since the last drawing and the markers, and
  // returns the rows whose pixels may have changed. A new size, or a cell of
  // another value than 0, 1 or 2 (whose colour depends on the cells before
  // it), draws the whole picture.
  PictureRows Update(const ClassGrid& grid, const PointStore& points);

  // Markers for a picture that shows the plane `scale` times its size (a
  // side-by-side panel): smaller by that factor, never larger than on the
  // plane and never under 3 pixels across. The next drawing takes it.
  void SetMarkerScale(double scale);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  PictureColour At(int x, int y) const;

 private:
  // A marker as drawn: the square from (x - reach, y - reach) to
  // (x + reach, y + reach) holds all its pixels.
  struct DrawnMarker {
    int32_t x = 0;
    int32_t y = 0;
    int32_t reach = 0;
    bool test = false;
    PictureColour colour;

    bool operator==(const DrawnMarker&) const = default;
  };

  void RenderShaded(const ClassGrid& grid, const PointStore& points,
                    const std::vector<uint8_t>* shades);
  void RenderCells(const ClassGrid& grid, PictureColour* current);
  // True when a cell of the rows holds another value than 0, 1 or 2.
  bool RenderCellRows(const ClassGrid& grid, PictureRows rows);
  PictureRows ChangedCellRows(const ClassGrid& grid) const;
  void CollectMarkers(const PointStore& points, PictureColour current);
  void DrawMarkers();
  // The cells hold only 0, 1 and 2, whose colours these are.
  void RestoreCellsUnder(const DrawnMarker& marker, const PictureColour colours[3]);
  PictureRows RowsOf(const DrawnMarker& marker) const;
  PictureRows MarkersChanged() const;
  void RenderTrainingMarker(int32_t x, int32_t y, PictureColour colour);
  void RenderTestMarker(int32_t x, int32_t y, PictureColour colour);
  void FillSquare(int64_t centreX, int64_t centreY, int64_t reach, PictureColour colour);
  void DrawSegment(double x0, double y0, double x1, double y1, PictureColour colour);
  void Plot(int64_t x, int64_t y, PictureColour colour);
  // Only for pixels inside the picture.
  size_t PixelOffset(int64_t x, int64_t y) const;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  // What the last drawing showed, for Update to find what changed: the cells,
  // and the markers in drawing order. Kept between drawings so that a paint
  // allocates nothing.
  std::vector<uint8_t> drawnCells;
  std::vector<DrawnMarker> markers;
  std::vector<DrawnMarker> previousMarkers;
  // False until a drawing of cells of 0, 1 and 2 only, whose pixels Update
  // may draw again row by row.
  bool cellsByValue = false;
  // The markers' sizes: the circle's radius, the test square's reach and
  // the filled centre square's reach.
  double trainingRadius = 3.0;
  int testReach = 6;
  int centreReach = 1;
};
