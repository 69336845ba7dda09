#include "vorlix/ui/core/plane_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// What OpenGL's current colour holds before anything set it.
constexpr PictureColour WHITE{255, 255, 255};

constexpr uint8_t OPAQUE = 255;

bool IsClass(uint8_t value) { return value == 1 || value == 2; }

// The circle around a training point and the squares of the markers, in pixels.
constexpr double TRAINING_CIRCLE_RADIUS = 3.0;
constexpr int MARKER_CENTRE_REACH = 1;  // the filled 3 x 3 square
constexpr int TEST_SQUARE_REACH = 6;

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

PictureColour PlanePicture::At(int x, int y) const {
  const size_t at = PixelOffset(x, y);
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

void PlanePicture::Render(const ClassGrid& grid, const PointStore& points) {
  width = grid.Width();
  height = grid.Height();
  // Every byte is written below; the opaque fourth ones stay as they are.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * PICTURE_BYTES_PER_PIXEL,
                OPAQUE);
  PictureColour current = WHITE;
  RenderCells(grid, &current);
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& point = points.trainingPoints[i];
    if (IsClass(point.type)) current = MarkerColour(point.type);
    RenderTrainingMarker(point, current);
  }
  for (int i = 0; i < points.testCount; ++i) {
    const PlanePoint& point = points.testPoints[i];
    if (IsClass(point.type)) current = MarkerColour(point.type);
    RenderTestMarker(point, current);
  }
}

void PlanePicture::RenderCells(const ClassGrid& grid, PictureColour* current) {
  if (width == 0 || height == 0) return;
  const PictureColour colours[3] = {CellColour(0), CellColour(1), CellColour(2)};
  // Row by row for speed; a cell of another value takes its colour from the
  // cell drawn before it, which needs the column order, so such a grid is
  // drawn again in that order.
  const uint8_t* cell = grid.Cells().data();
  uint8_t* out = pixels.data();
  bool otherValues = false;
  for (size_t i = 0, count = grid.Cells().size(); i < count; ++i, out += PICTURE_BYTES_PER_PIXEL) {
    const uint8_t value = cell[i];
    if (value > 2) {
      otherValues = true;
      continue;
    }
    out[0] = colours[value].red;
    out[1] = colours[value].green;
    out[2] = colours[value].blue;
  }
  if (!otherValues) {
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

void PlanePicture::RenderTrainingMarker(const PlanePoint& point, PictureColour colour) {
  // The circle as the view always drew it: a polyline through the upper half
  // of the circle, one vertex per pixel column, and its mirror image below.
  const double x = point.x;
  const double y = point.y;
  const double r = TRAINING_CIRCLE_RADIUS;
  double uPrev = x - r;
  double vPrev = y;
  for (double u = x - r; u <= x + r; u += 1.0) {
    const double v = y + std::sqrt(r * r - (u - x) * (u - x));
    DrawSegment(uPrev, vPrev, u, v, colour);
    DrawSegment(uPrev, 2 * y - vPrev, u, 2 * y - v, colour);
    uPrev = u;
    vPrev = v;
  }
  FillSquare(point.x, point.y, MARKER_CENTRE_REACH, colour);
}

void PlanePicture::RenderTestMarker(const PlanePoint& point, PictureColour colour) {
  const int64_t x = point.x;
  const int64_t y = point.y;
  const int64_t a = TEST_SQUARE_REACH;
  for (int64_t i = -a; i <= a; ++i) {
    Plot(x + i, y - a, colour);
    Plot(x + i, y + a, colour);
    Plot(x - a, y + i, colour);
    Plot(x + a, y + i, colour);
  }
  // The corner point that closes the outline.
  Plot(x - a, y - a, colour);
  FillSquare(x, y, MARKER_CENTRE_REACH, colour);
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
