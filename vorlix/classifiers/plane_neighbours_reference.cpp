// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_neighbours_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace reference {
namespace {

// The type most of the first count points have; a tie goes to the type
// whose first point comes first.
uint8_t Vote(const PointStore& points, const std::vector<std::pair<uint64_t, int>>& near,
             size_t count) {
  // One slot for each value a uint8_t type can take, so a type indexes both arrays without a
  // bounds check.
  std::array<int, 256> votes{};
  std::array<size_t, 256> firstPlace{};
  for (size_t n = 0; n < count; ++n) {
    const uint8_t type = points.trainingPoints[near[n].second].type;
    // The post-increment tests the count before this vote, so only a type's first point sets its
    // place.
    if (votes[type]++ == 0) firstPlace[type] = n;
  }
  int best = -1;
  for (int t = 0; t < 256; ++t) {
    if (votes[t] == 0) continue;
    // With types 2, 1, 1, 2 in order, both get two votes; 1 is met first here, then 2 replaces it
    // because its first place is 0 against 1.
    if (best < 0 || votes[t] > votes[best] ||
        (votes[t] == votes[best] && firstPlace[t] < firstPlace[best])) {
      best = t;
    }
  }
  return best < 0 ? uint8_t{0} : static_cast<uint8_t>(best);
}

}  // namespace

void FillNeighbours(const PointStore& points, ClassGrid& classGrid, int k) {
  const int width = classGrid.Width();
  const int height = classGrid.Height();
  const double diagonal = std::sqrt(static_cast<double>(width) * width +
                                    static_cast<double>(height) * height);
  std::vector<std::pair<uint64_t, int>> near;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      near.clear();
      for (int i = 0; i < points.trainingCount; ++i) {
        const PlanePoint& p = points.trainingPoints[i];
        // Widened to 64 bits before subtracting, since a point may lie so far off the plane that
        // an int difference would overflow.
        const uint64_t dx = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.x) - x));
        const uint64_t dy = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.y) - y));
        const uint64_t squares = dx * dx + dy * dy;
        // On a 4 by 3 plane the diagonal is 5: offsets 3 and 4 give 25 and stay, 5 and 1 give 26
        // and drop out. The integer sum is what gets stored, so equal distances compare exactly
        // equal.
        if (std::sqrt(static_cast<double>(squares)) <= diagonal) near.emplace_back(squares, i);
      }
      const size_t count = std::min(near.size(), static_cast<size_t>(k));
      // Only the first count entries come out ordered, and Vote reads no further.
      std::partial_sort(near.begin(), near.begin() + static_cast<long>(count), near.end(),
                        [](const auto& a, const auto& b) {
                          return a.first != b.first ? a.first < b.first : a.second > b.second;
                        });
      classGrid.Set(x, y, Vote(points, near, count));
    }
  }
}

}  // namespace reference
