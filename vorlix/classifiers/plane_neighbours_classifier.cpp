// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours on the plane: each pixel gets the type most of the k
// training points nearest to it have, by the distance of the plane. As the
// one-neighbour fill, a point farther than the plane's diagonal never
// counts, and of equally near points the later comes first; a tie of votes
// goes to the type whose first point comes first in that order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/plane_classifier.h"

namespace {

class PlaneNeighboursClassifier final : public PlaneClassifier {
 public:
  void SetParameters(const std::vector<int>& values) override {
    if (!values.empty()) k = values[0];
  }

  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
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
          const uint64_t dx = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.x) - x));
          const uint64_t dy = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(p.y) - y));
          const uint64_t squares = dx * dx + dy * dy;
          if (std::sqrt(static_cast<double>(squares)) <= diagonal) near.emplace_back(squares, i);
        }
        classGrid.Set(x, y, Vote(points, near));
      }
    }
  }

 private:
  uint8_t Vote(const PointStore& points, std::vector<std::pair<uint64_t, int>>& near) const {
    const size_t count = std::min(near.size(), static_cast<size_t>(k));
    std::partial_sort(near.begin(), near.begin() + static_cast<long>(count), near.end(),
                      [](const auto& a, const auto& b) {
                        return a.first != b.first ? a.first < b.first : a.second > b.second;
                      });
    std::array<int, 256> votes{};
    std::array<size_t, 256> firstPlace{};
    for (size_t n = 0; n < count; ++n) {
      const uint8_t type = points.trainingPoints[near[n].second].type;
      if (votes[type]++ == 0) firstPlace[type] = n;
    }
    int best = -1;
    for (int t = 0; t < 256; ++t) {
      if (votes[t] == 0) continue;
      if (best < 0 || votes[t] > votes[best] ||
          (votes[t] == votes[best] && firstPlace[t] < firstPlace[best])) {
        best = t;
      }
    }
    return best < 0 ? uint8_t{0} : static_cast<uint8_t>(best);
  }

  int k = 5;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s k nearest neighbours algorithm started\r\n", stamp.c_str());
}

std::unique_ptr<PlaneClassifier> Make() { return std::make_unique<PlaneNeighboursClassifier>(); }

}  // namespace

PlaneClassifierRow PlaneNeighboursRow() {
  return {"knn",
          "run k nearest neighbours (parameter knn.k)",
          "k",
          "runNeighbours",
          4,
          false,
          "k-NN",
          0,
          StartedText,
          "k nearest neighbours algorithm --> finished",
          Make,
          Make,
          "Run k nearest neighbours",
          "Paint the plane by the type most of the k nearest training points have",
          {{"k", 5, 1, 1000}}};
}
