// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours on the plane: each pixel gets the type most of the k
// training points nearest to it have, by the distance of the plane. As the
// one-neighbour fill, a point farther than the plane's diagonal never
// counts, and of equally near points the later comes first; a tie of votes
// goes to the type whose first point comes first in that order.
#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_neighbours.h"
#include "vorlix/classifiers/plane_neighbours_reference.h"

namespace {

class PlaneNeighboursClassifier final : public PlaneClassifier {
 public:
  // literal: every cell against every point, the yardstick of the tests.
  explicit PlaneNeighboursClassifier(bool literal) : literal(literal) {}

  void SetParameters(const std::vector<int>& values) override {
    if (!values.empty()) k = values[0];
  }

  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
    if (literal) {
      reference::FillNeighbours(points, classGrid, k);
    } else {
      FillNeighbours(points, classGrid, k);
    }
  }

 private:
  const bool literal;
  int k = 5;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s k nearest neighbours algorithm started\r\n", stamp.c_str());
}

std::unique_ptr<PlaneClassifier> MakeFast() {
  return std::make_unique<PlaneNeighboursClassifier>(false);
}
std::unique_ptr<PlaneClassifier> MakeLiteral() {
  return std::make_unique<PlaneNeighboursClassifier>(true);
}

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
          MakeFast,
          MakeLiteral,
          "Run k nearest neighbours",
          "Paint the plane by the type most of the k nearest training points have",
          {{"k", 5, 1, 1000}}};
}
