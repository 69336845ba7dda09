// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

uint8_t NearestType(const PointStore& points, int x, int y, double diagonal) {
  int best = -1;
  double bestDistance = diagonal;
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    // Exact integer squares: coordinates from a file may lie two billion
    // pixels away, so the sum needs all 64 unsigned bits.
    const uint64_t dx = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.x) - x));
    const uint64_t dy = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.y) - y));
    const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    if (d <= bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best < 0 ? uint8_t{0} : points.trainingPoints[best].type;
}

}  // namespace

namespace reference {

bool FillNearestNeighbour(const PointStore& points, ClassGrid& classGrid) {
  const int width = classGrid.Width();
  const int height = classGrid.Height();
  const double w = width;
  const double h = height;
  const double diagonal = std::sqrt(w * w + h * h);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) classGrid.Set(x, y, NearestType(points, x, y, diagonal));
  }
  return true;
}

}  // namespace reference
