// SPDX-License-Identifier: BSD-3-Clause
// The classification tree behind the classifier interface: one grid tree
// with equal weights.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"
#include "vorlix/classifiers/plane_classifier.h"

namespace {

// Puts a tree-growing function, given as a template argument, behind the classifier interface, so
// that FillClassificationTree and its reference namesake share the code around them. Fill has the
// function work on the class grid and list its leaves, then keeps the grid's size and counts the
// training points in each leaf. Shades reads only what the last Fill kept, so points changed since
// then do not alter it. TreeRow offers both variants as factories in one table row.
template <bool (*FillFunction)(const PointStore&, ClassGrid&, std::vector<PlaneRect>*)>
class TreeClassifier final : public PlaneClassifier {
 public:
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>&) override {
    leaves.clear();
    FillFunction(points, classGrid, &leaves);
    width = classGrid.Width();
    height = classGrid.Height();
    // Comes last because the count needs the new leaves as well as the new width and height.
    CountLeaves(points);
  }
  // The share of its region's training points that the region's majority
  // class holds, from a half (or none) as 0 to all as 255.
  bool Shades(std::vector<uint8_t>& shades) const override {
    shades.assign(static_cast<size_t>(width) * height, 0);
    for (size_t i = 0; i < leaves.size(); ++i) {
      const PlaneRect& leaf = leaves[i];
      const int total = counts[i][0] + counts[i][1] + counts[i][2];
      const int majority = std::max(counts[i][1], counts[i][2]);
      // With 10 points and a majority of 8 the share is (16 - 10) / 10 = 0.6, which gives shade
      // 153. Points of other types count in the total, so the majority can fall below half; the
      // inner max then holds the share at 0.
      const double share = total == 0 ? 0 : std::max(2.0 * majority - total, 0.0) / total;
      const auto shade = static_cast<uint8_t>(std::lround(share * 255));
      // Clipping to the grid keeps a leaf that reaches past an edge from writing outside the
      // shades.
      for (int y = std::max(leaf.top, 0); y < std::min(leaf.bottom, height); ++y) {
        for (int x = std::max(leaf.left, 0); x < std::min(leaf.right, width); ++x) {
          shades[static_cast<size_t>(y) * width + x] = shade;
        }
      }
    }
    return true;
  }
  const std::vector<PlaneRect>& Leaves() const { return leaves; }

 private:
  // Training points of types 1, 2 and any other in each leaf. Every cut lies
  // on a block's edge, so a block's upper-left pixel finds its leaf.
  void CountLeaves(const PointStore& points) {
    counts.assign(leaves.size(), {0, 0, 0});
    // Rounds up so that a partial block at the edge gets a column too: with a step of 75, a width
    // of 200 gives 274 / 75 = 3 columns.
    const int columns = (width + TREE_CLASSIFICATION_STEP - 1) / TREE_CLASSIFICATION_STEP;
    const int rows = (height + TREE_CLASSIFICATION_STEP - 1) / TREE_CLASSIFICATION_STEP;
    std::vector<int> leafOfBlock(static_cast<size_t>(columns) * rows, -1);
    for (size_t i = 0; i < leaves.size(); ++i) {
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          if (leaves[i].Holds(column * TREE_CLASSIFICATION_STEP, row * TREE_CLASSIFICATION_STEP)) {
            leafOfBlock[static_cast<size_t>(row) * columns + column] = static_cast<int>(i);
          }
        }
      }
    }
    for (int i = 0; i < points.trainingCount; ++i) {
      const PlanePoint& p = points.trainingPoints[i];
      // Must come before the division, which rounds toward zero: x = -10 would otherwise land in
      // column 0 and be counted there.
      if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) continue;
      // One table lookup replaces a search through the leaves. With a step of 75 and 3 columns,
      // the point (160, 80) is in row 1, column 2, so entry 5.
      const int leaf = leafOfBlock[static_cast<size_t>(p.y / TREE_CLASSIFICATION_STEP) * columns +
                                   p.x / TREE_CLASSIFICATION_STEP];
      if (leaf >= 0) ++counts[static_cast<size_t>(leaf)][p.type == 1 ? 1 : p.type == 2 ? 2 : 0];
    }
  }

  std::vector<PlaneRect> leaves;
  // Runs parallel to leaves: counts[i] belongs to leaves[i], with the other types in element 0.
  std::vector<std::array<int, 3>> counts;
  int width = 0;
  int height = 0;
};

std::string StartedText(const std::string& stamp) {
  return CFormat(
      "%s Real classification algorithm started...\r\n\tMIN_RECT=%d "
      "TREE_CLASSIFICATION_STEP=%d\r\n",
      stamp.c_str(), MIN_RECT, TREE_CLASSIFICATION_STEP);
}

}  // namespace

PlaneClassifierRow TreeRow() {
  return {"tree",
          "run the classification tree",
          "Tr",
          "runTree",
          2,
          true,
          "Tree",
          0,
          StartedText,
          "Real classification tree algorithm --> finished",
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<TreeClassifier<FillClassificationTree>>();
          },
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<TreeClassifier<reference::FillClassificationTree>>();
          },
          "Run the classification tree",
          "Grow a classification tree and paint the plane by its classes"};
}
