// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/nearest_margin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int GROUPS = 3;  // types 1, 2 and any other

int GroupOf(uint8_t type) { return type == 1 ? 0 : type == 2 ? 1 : 2; }

// The squared distance from every cell of a row to the nearest of a group's
// points, from the lower envelope of the parabolas (x - px)^2 + (y - py)^2,
// one per column px that holds points (the nearest row of them counts).
class RowDistances {
 public:
  // The group's points, in order of column.
  explicit RowDistances(std::vector<PlanePoint> points) : sorted(std::move(points)) {
    std::sort(sorted.begin(), sorted.end(),
              [](const PlanePoint& a, const PlanePoint& b) { return a.x < b.x; });
  }

  void Row(int y, int width, std::vector<double>& out) {
    out.assign(static_cast<size_t>(width), INF);
    columns.clear();
    heights.clear();
    for (const PlanePoint& p : sorted) {
      const double dy = static_cast<double>(y) - p.y;
      if (!columns.empty() && columns.back() == p.x) {
        heights.back() = std::min(heights.back(), dy * dy);
      } else {
        columns.push_back(p.x);
        heights.push_back(dy * dy);
      }
    }
    if (columns.empty()) return;
    // Felzenszwalb and Huttenlocher's envelope, on columns that need not
    // lie on the plane.
    hull.assign(1, 0);
    bounds.assign({-INF, INF});
    for (size_t q = 1; q < columns.size(); ++q) {
      double s = Meeting(hull.back(), q);
      while (hull.size() > 1 && s <= bounds[hull.size() - 1]) {
        hull.pop_back();
        bounds.pop_back();
        s = Meeting(hull.back(), q);
      }
      hull.push_back(q);
      bounds.back() = s;
      bounds.push_back(INF);
    }
    size_t k = 0;
    for (int x = 0; x < width; ++x) {
      while (bounds[k + 1] < x) ++k;
      const double dx = static_cast<double>(x) - columns[hull[k]];
      out[static_cast<size_t>(x)] = dx * dx + heights[hull[k]];
    }
  }

 private:
  // Where the parabolas of columns p and q meet.
  double Meeting(size_t p, size_t q) const {
    const double xp = columns[p];
    const double xq = columns[q];
    return ((heights[q] + xq * xq) - (heights[p] + xp * xp)) / (2 * xq - 2 * xp);
  }

  std::vector<PlanePoint> sorted;
  std::vector<int32_t> columns;
  std::vector<double> heights;
  std::vector<size_t> hull;
  std::vector<double> bounds;
};

}  // namespace

void NearestNeighbourShades(const std::vector<PlanePoint>& points, int width, int height,
                            std::vector<uint8_t>& shades) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  shades.assign(static_cast<size_t>(width) * height, 0);
  std::array<std::vector<PlanePoint>, GROUPS> grouped;
  for (const PlanePoint& p : points) grouped[static_cast<size_t>(GroupOf(p.type))].push_back(p);
  std::vector<RowDistances> groups;
  for (std::vector<PlanePoint>& group : grouped) groups.emplace_back(std::move(group));
  std::array<std::vector<double>, GROUPS> rows;
  for (int y = 0; y < height; ++y) {
    for (int g = 0; g < GROUPS; ++g) groups[static_cast<size_t>(g)].Row(y, width, rows[g]);
    for (int x = 0; x < width; ++x) {
      double nearest = INF;
      double other = INF;
      for (const std::vector<double>& row : rows) {
        const double d = row[static_cast<size_t>(x)];
        if (d < nearest) {
          other = nearest;
          nearest = d;
        } else if (d < other) {
          other = d;
        }
      }
      double share = 0;
      if (nearest == INF) {
        share = 0;
      } else if (other == INF) {
        share = 1;
      } else {
        const double d = std::sqrt(nearest);
        const double e = std::sqrt(other);
        share = d + e > 0 ? (e - d) / (d + e) : 0;
      }
      shades[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(std::lround(share * 255));
    }
  }
}
