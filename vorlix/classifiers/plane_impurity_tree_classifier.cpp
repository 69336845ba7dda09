// SPDX-License-Identifier: BSD-3-Clause
// One tree grown by the Gini impurity of the training points to a depth
// and a leaf size, cut anywhere on either axis (plane_impurity_tree.h).
#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_impurity_tree.h"
#include "vorlix/classifiers/plane_impurity_tree_reference.h"

namespace {

// Either mode copies the training points, grows one tree and writes each cell of the grid from it.
// The fast mode paints whole leaf rectangles, while the literal one walks the tree from the root
// for every cell, so equal trees must give equal grids.
class PlaneImpurityTreeClassifier final : public PlaneClassifier {
 public:
  // literal: the tree grown as defined and asked cell by cell, the yardstick
  // of the tests.
  explicit PlaneImpurityTreeClassifier(bool literal) : literal(literal) {}

  // Values come as depth, then leaf, the order of the parameter list in the row below. A list of
  // fewer than two leaves both members as they were, and no range is checked here.
  void SetParameters(const std::vector<int>& values) override {
    if (values.size() >= 2) {
      depth = values[0];
      leaf = values[1];
    }
  }

  // The callback stays unused, as a single tree has no rounds to show.
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
    const std::vector<PlanePoint> training(points.trainingPoints,
                                           points.trainingPoints + points.trainingCount);
    // With a weight of 1 each, the Gini sums are plain point counts.
    const std::vector<double> weights(training.size(), 1.0);
    if (!literal) {
      PaintPlaneImpurityTree(GrowPlaneImpurityTree(training, weights, depth, leaf), classGrid);
      return;
    }
    // The qualifier matters: without it the call would reach the fast grower, and the two modes
    // would no longer check each other.
    const PlaneImpurityTree tree = reference::GrowPlaneImpurityTree(training, weights, depth, leaf);
    for (int y = 0; y < classGrid.Height(); ++y) {
      for (int x = 0; x < classGrid.Width(); ++x) classGrid.Set(x, y, tree.TypeAt(x, y));
    }
  }

 private:
  const bool literal;
  int depth = 8;
  int leaf = 2;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s impurity tree algorithm started\r\n", stamp.c_str());
}

std::unique_ptr<PlaneClassifier> MakeFast() {
  return std::make_unique<PlaneImpurityTreeClassifier>(false);
}
std::unique_ptr<PlaneClassifier> MakeLiteral() {
  return std::make_unique<PlaneImpurityTreeClassifier>(true);
}

}  // namespace

PlaneClassifierRow PlaneImpurityTreeRow() {
  // The defaults 8 and 2 repeat those of the class members, so change them together.
  return {"cart",
          "run a tree grown by the Gini impurity (cart.depth, cart.leaf)",
          "C",
          "runImpurityTree",
          5,
          false,
          "CART",
          0,
          StartedText,
          "impurity tree algorithm --> finished",
          MakeFast,
          MakeLiteral,
          "Run the impurity tree",
          "Paint the plane by a tree grown by the Gini impurity",
          {{"depth", 8, 1, 30}, {"leaf", 2, 1, 100000}}};
}
