// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/plane_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// What OpenGL's current colour holds before anything set it.
constexpr PictureColour WHITE{255, 255, 255};

constexpr uint8_t OPAQUE = 255;

bool IsClass(uint8_t value) { return value == 1 || value == 2; }

// The circle around a training point and the squares of the markers, in pixels.
constexpr double TRAINING_CIRCLE_RADIUS = 3.0;
constexpr int MARKER_CENTRE_REACH = 1;  // the filled 3 x 3 square
constexpr int TEST_SQUARE_REACH = 6;

// A pixel's four bytes as one word, in the picture's byte order.
uint32_t PixelWord(PictureColour colour) {
  const uint8_t bytes[PICTURE_BYTES_PER_PIXEL] = {colour.red, colour.green, colour.blue, OPAQUE};
  uint32_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

uint8_t ChannelByte(float intensity) {
  const float scaled = intensity * 255.0f;
  // nearbyint rounds half to even in the default rounding mode.
  return static_cast<uint8_t>(std::nearbyint(scaled));
}

PictureColour CellColour(uint8_t value) {
  const uint8_t grey = ChannelByte(0.3f);
  const uint8_t pale = ChannelByte(0.7f);
  const uint8_t full = ChannelByte(0.99f);
  switch (value) {
    case 1: return {pale, full, pale};
    case 2: return {pale, pale, full};
    default: return {grey, grey, grey};
  }
}

PictureColour MarkerColour(uint8_t type) {
  const uint8_t strong = ChannelByte(0.9f);
  return type == 1 ? PictureColour{0, strong, 0} : PictureColour{0, 0, strong};
}

PictureColour ShadedColour(uint8_t value, uint8_t shade) {
  const PictureColour grey = CellColour(0);
  const PictureColour full = CellColour(value);
  // Even a tie keeps a quarter of the class's colour, so the class shows.
  const int keep = 64 + 191 * shade / 255;
  const auto channel = [keep](uint8_t from, uint8_t to) {
    return static_cast<uint8_t>(from + (to - from) * keep / 255);
  };
  return {channel(grey.red, full.red), channel(grey.green, full.green),
          channel(grey.blue, full.blue)};
}

PictureRows PictureRows::Joined(PictureRows other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return {std::min(first, other.first), std::max(last, other.last)};
}

PictureColour PlanePicture::At(int x, int y) const {
  const size_t at = PixelOffset(x, y);
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

void PlanePicture::Render(const ClassGrid& grid, const PointStore& points) {
  RenderShaded(grid, points, nullptr);
}

void PlanePicture::Render(const ClassGrid& grid, const PointStore& points,
                          const std::vector<uint8_t>& shades) {
  RenderShaded(grid, points, &shades);
  // The shaded cells are not the colours Update restores under markers.
  cellsByValue = false;
}

void PlanePicture::RenderShaded(const ClassGrid& grid, const PointStore& points,
                                const std::vector<uint8_t>* shades) {
  width = grid.Width();
  height = grid.Height();
  // The cells write every byte of every pixel, the opaque fourth ones too.
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * PICTURE_BYTES_PER_PIXEL);
  drawnCells.resize(grid.Cells().size());
  PictureColour current = WHITE;
  RenderCells(grid, &current);
  if (shades != nullptr && shades->size() == grid.Cells().size()) {
    const std::vector<uint8_t>& cells = grid.Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!IsClass(cells[i])) continue;
      const PictureColour colour = ShadedColour(cells[i], (*shades)[i]);
      uint8_t* pixel = pixels.data() + i * PICTURE_BYTES_PER_PIXEL;
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
    }
  }
  CollectMarkers(points, current);
  DrawMarkers();
}

PictureRows PlanePicture::Update(const ClassGrid& grid, const PointStore& points) {
  const PictureRows all{0, grid.Height()};
  if (!cellsByValue || grid.Width() != width || grid.Height() != height) {
    Render(grid, points);
    return all;
  }
  const PictureRows cellRows = ChangedCellRows(grid);
  if (RenderCellRows(grid, cellRows)) {
    Render(grid, points);
    return all;
  }
  previousMarkers.swap(markers);
  CollectMarkers(points, CellColour(grid.At(width - 1, height - 1)));
  // A repaint with nothing changed, as after each boosting iteration.
  if (cellRows.Empty() && markers == previousMarkers) return {};
  // The cells under the old markers come back before the new markers go on.
  const PictureColour colours[3] = {CellColour(0), CellColour(1), CellColour(2)};
  for (const DrawnMarker& marker : previousMarkers) RestoreCellsUnder(marker, colours);
  DrawMarkers();
  return cellRows.Joined(MarkersChanged());
}

void PlanePicture::RenderCells(const ClassGrid& grid, PictureColour* current) {
  cellsByValue = false;
  if (width == 0 || height == 0) return;
  const PictureColour colours[3] = {CellColour(0), CellColour(1), CellColour(2)};
  // Row by row for speed; a cell of another value takes its colour from the
  // cell drawn before it, which needs the column order, so such a grid is
  // drawn again in that order.
  if (!RenderCellRows(grid, {0, height})) {
    cellsByValue = true;
    *current = colours[grid.At(width - 1, height - 1)];
    return;
  }
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const uint8_t value = grid.At(x, y);
      if (value <= 2) {
        *current = colours[value];
      } else {
        Plot(x, y, *current);
      }
    }
  }
}

bool PlanePicture::RenderCellRows(const ClassGrid& grid, PictureRows rows) {
  if (rows.Empty()) return false;
  // Whole opaque pixels; a cell of another value gets its colour later. A
  // choice rather than a table lookup, so the compiler can draw many cells
  // at once.
  const uint32_t none = PixelWord(CellColour(0));
  const uint32_t first = PixelWord(CellColour(1));
  const uint32_t second = PixelWord(CellColour(2));
  const uint32_t other = PixelWord(WHITE);
  const size_t begin = static_cast<size_t>(rows.first) * static_cast<size_t>(width);
  const size_t end = static_cast<size_t>(rows.last) * static_cast<size_t>(width);
  const uint8_t* cell = grid.Cells().data();
  uint8_t* out = pixels.data() + begin * PICTURE_BYTES_PER_PIXEL;
  uint8_t otherValues = 0;
  for (size_t i = begin; i < end; ++i) {
    const uint8_t value = cell[i];
    const uint32_t word = value == 0 ? none : value == 1 ? first : value == 2 ? second : other;
    otherValues |= static_cast<uint8_t>(value > 2);
    std::memcpy(out + (i - begin) * PICTURE_BYTES_PER_PIXEL, &word, sizeof word);
  }
  std::copy(cell + begin, cell + end, drawnCells.begin() + static_cast<std::ptrdiff_t>(begin));
  return otherValues != 0;
}

PictureRows PlanePicture::ChangedCellRows(const ClassGrid& grid) const {
  const size_t rowBytes = static_cast<size_t>(width);
  const auto rowChanged = [&](int y) {
    const size_t at = static_cast<size_t>(y) * rowBytes;
    return std::memcmp(grid.Cells().data() + at, drawnCells.data() + at, rowBytes) != 0;
  };
  int first = 0;
  while (first < height && !rowChanged(first)) ++first;
  if (first == height) return {};
  int last = height;
  while (!rowChanged(last - 1)) --last;
  return {first, last};
}

void PlanePicture::SetMarkerScale(double scale) {
  const double s = std::isnan(scale) ? 1.0 : std::clamp(scale, 0.0, 1.0);
  trainingRadius = std::max(1.0, std::round(TRAINING_CIRCLE_RADIUS * s));
  testReach = std::max(1, static_cast<int>(std::lround(TEST_SQUARE_REACH * s)));
  // The centre square stays clear of the outline round it.
  centreReach = testReach >= 3 && trainingRadius >= 2 ? MARKER_CENTRE_REACH : 0;
  // Markers of another size: the next Update draws everything.
  cellsByValue = false;
}

void PlanePicture::CollectMarkers(const PointStore& points, PictureColour current) {
  markers.clear();
  const int32_t trainingReach = static_cast<int32_t>(std::ceil(trainingRadius));
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& point = points.trainingPoints[i];
    if (IsClass(point.type)) current = MarkerColour(point.type);
    markers.push_back({point.x, point.y, trainingReach, false, current});
  }
  for (int i = 0; i < points.testCount; ++i) {
    const PlanePoint& point = points.testPoints[i];
    if (IsClass(point.type)) current = MarkerColour(point.type);
    markers.push_back({point.x, point.y, testReach, true, current});
  }
}

void PlanePicture::DrawMarkers() {
  for (const DrawnMarker& marker : markers) {
    if (marker.test) {
      RenderTestMarker(marker.x, marker.y, marker.colour);
    } else {
      RenderTrainingMarker(marker.x, marker.y, marker.colour);
    }
  }
}

void PlanePicture::RestoreCellsUnder(const DrawnMarker& marker, const PictureColour colours[3]) {
  const int64_t left = std::max<int64_t>(int64_t{marker.x} - marker.reach, 0);
  const int64_t right = std::min<int64_t>(int64_t{marker.x} + marker.reach, int64_t{width} - 1);
  const PictureRows rows = RowsOf(marker);
  for (int y = rows.first; y < rows.last; ++y) {
    for (int64_t x = left; x <= right; ++x) {
      Plot(x, y, colours[drawnCells[static_cast<size_t>(y) * width + static_cast<size_t>(x)]]);
    }
  }
}

PictureRows PlanePicture::RowsOf(const DrawnMarker& marker) const {
  const int64_t top = std::max<int64_t>(int64_t{marker.y} - marker.reach, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{marker.y} + marker.reach + 1, height);
  if (bottom <= top || int64_t{marker.x} + marker.reach < 0 ||
      int64_t{marker.x} - marker.reach >= width) {
    return {};
  }
  return {static_cast<int>(top), static_cast<int>(bottom)};
}

PictureRows PlanePicture::MarkersChanged() const {
  // A pixel outside every marker that differs from the last drawing is
  // covered by the same markers as before, the last of them drawn alike.
  PictureRows changed;
  const size_t count = std::max(markers.size(), previousMarkers.size());
  for (size_t i = 0; i < count; ++i) {
    const bool inNew = i < markers.size();
    const bool inOld = i < previousMarkers.size();
    if (inNew && inOld && markers[i] == previousMarkers[i]) continue;
    if (inNew) changed = changed.Joined(RowsOf(markers[i]));
    if (inOld) changed = changed.Joined(RowsOf(previousMarkers[i]));
  }
  return changed;
}

void PlanePicture::RenderTrainingMarker(int32_t pointX, int32_t pointY, PictureColour colour) {
  // The circle as the view always drew it: a polyline through the upper half
  // of the circle, one vertex per pixel column, and its mirror image below.
  const double x = pointX;
  const double y = pointY;
  const double r = trainingRadius;
  double uPrev = x - r;
  double vPrev = y;
  for (double u = x - r; u <= x + r; u += 1.0) {
    const double v = y + std::sqrt(r * r - (u - x) * (u - x));
    DrawSegment(uPrev, vPrev, u, v, colour);
    DrawSegment(uPrev, 2 * y - vPrev, u, 2 * y - v, colour);
    uPrev = u;
    vPrev = v;
  }
  FillSquare(pointX, pointY, centreReach, colour);
}

void PlanePicture::RenderTestMarker(int32_t pointX, int32_t pointY, PictureColour colour) {
  const int64_t x = pointX;
  const int64_t y = pointY;
  const int64_t a = testReach;
  for (int64_t i = -a; i <= a; ++i) {
    Plot(x + i, y - a, colour);
    Plot(x + i, y + a, colour);
    Plot(x - a, y + i, colour);
    Plot(x + a, y + i, colour);
  }
  // The corner point that closes the outline.
  Plot(x - a, y - a, colour);
  FillSquare(x, y, centreReach, colour);
}

void PlanePicture::FillSquare(int64_t centreX, int64_t centreY, int64_t reach,
                              PictureColour colour) {
  for (int64_t y = centreY - reach; y <= centreY + reach; ++y) {
    for (int64_t x = centreX - reach; x <= centreX + reach; ++x) Plot(x, y, colour);
  }
}

void PlanePicture::DrawSegment(double x0, double y0, double x1, double y1,
                               PictureColour colour) {
  // Every pixel whose centre is nearest to one of evenly spaced samples,
  // one sample per pixel along the longer axis, both ends included.
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    Plot(static_cast<int64_t>(std::floor(x0 + t * dx + 0.5)),
         static_cast<int64_t>(std::floor(y0 + t * dy + 0.5)), colour);
  }
}

void PlanePicture::Plot(int64_t x, int64_t y, PictureColour colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t at = PixelOffset(x, y);
  pixels[at] = colour.red;
  pixels[at + 1] = colour.green;
  pixels[at + 2] = colour.blue;
}

size_t PlanePicture::PixelOffset(int64_t x, int64_t y) const {
  return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
         PICTURE_BYTES_PER_PIXEL;
}
