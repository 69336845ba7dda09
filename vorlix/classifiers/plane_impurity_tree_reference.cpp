// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_impurity_tree_reference.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace reference {
namespace {

using Weights = std::array<double, 256>;

// Impurity scaled by the node's weight, so that the two sides of a cut can be added and compared
// with their parent directly. Weights 3 and 1 give 4 - 10/4 = 1.5; a single type gives 0. The
// early return avoids dividing by a zero total.
double WeightedGini(const Weights& byType, double total) {
  if (total <= 0.0) return 0.0;
  double squares = 0.0;
  for (const double w : byType) squares += w * w;
  return total - squares / total;
}

int64_t Coordinate(const PlanePoint& point, int axis) { return axis == 0 ? point.x : point.y; }

class Grower {
 public:
  Grower(const std::vector<PlanePoint>& points, const std::vector<double>& weights, int depth,
         int leaf)
      : points(points), weights(weights), depthLimit(depth), leafLimit(leaf) {}

  // Takes its points by value because it sorts them in place, and returns the index of the node it
  // appended.
  int Grow(std::vector<int> members, int depth) {
    const int node = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    Weights byType{};
    std::array<int, 256> counts{};
    double total = 0.0;
    for (const int m : members) {
      byType[points[m].type] += weights[m];
      ++counts[points[m].type];
      total += weights[m];
    }
    int best = 0;
    int types = 0;
    for (int t = 0; t < 256; ++t) {
      if (counts[t] == 0) continue;
      ++types;
      // Type 0 is only a starting value, so the first type present replaces it when it has no
      // points. When the weights add up to nothing, point counts decide instead.
      if (counts[best] == 0 || (total > 0.0 ? byType[t] > byType[best] : counts[t] > counts[best])) {
        best = t;
      }
    }
    tree.nodes[node].type = static_cast<uint8_t>(best);
    if (depth >= depthLimit || types < 2 || static_cast<int>(members.size()) < 2 * leafLimit) {
      return node;
    }
    const double parent = WeightedGini(byType, total);
    int bestAxis = -1;
    int64_t bestThreshold = 0;
    // The least gain scales with the node's weight, so that rounding noise does not pass for a
    // useful cut.
    double bestGain = 1e-12 * (total > 0.0 ? total : 1.0);
    for (int axis = 0; axis < 2; ++axis) {
      // Stability matters: the y pass starts from the x order, so points with equal y stay sorted
      // by x. The children inherit this order and add their weights in it, which affects the last
      // bits of their sums.
      std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
        return Coordinate(points[a], axis) < Coordinate(points[b], axis);
      });
      Weights left{};
      Weights right = byType;
      double leftTotal = 0.0;
      const int count = static_cast<int>(members.size());
      for (int i = 0; i + 1 < count; ++i) {
        const PlanePoint& p = points[members[i]];
        left[p.type] += weights[members[i]];
        right[p.type] -= weights[members[i]];
        leftTotal += weights[members[i]];
        const int64_t next = Coordinate(points[members[i + 1]], axis);
        // Points sharing a coordinate cannot be parted, and both sides need leafLimit points: with
        // 5 points and a limit of 2, only i = 1 and i = 2 can pass.
        if (next == Coordinate(p, axis) || i + 1 < leafLimit || count - i - 1 < leafLimit) {
          continue;
        }
        const double gain =
            parent - WeightedGini(left, leftTotal) - WeightedGini(right, total - leftTotal);
        if (gain > bestGain) {
          bestGain = gain;
          bestAxis = axis;
          // The cut is the right neighbour's own coordinate: between 3 and 7 it is 7, and 3 to 6
          // go left.
          bestThreshold = next;
        }
      }
    }
    if (bestAxis < 0) return node;
    std::vector<int> leftMembers;
    std::vector<int> rightMembers;
    for (const int m : members) {
      (Coordinate(points[m], bestAxis) < bestThreshold ? leftMembers : rightMembers).push_back(m);
    }
    tree.nodes[node].axis = bestAxis;
    tree.nodes[node].threshold = bestThreshold;
    const int leftNode = Grow(std::move(leftMembers), depth + 1);
    const int rightNode = Grow(std::move(rightMembers), depth + 1);
    // Nodes are reached by index throughout, since growing the children appends to the vector and
    // may move its elements.
    tree.nodes[node].left = leftNode;
    tree.nodes[node].right = rightNode;
    return node;
  }

  PlaneImpurityTree tree;

 private:
  const std::vector<PlanePoint>& points;
  const std::vector<double>& weights;
  const int depthLimit;
  const int leafLimit;
};

}  // namespace

PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const std::vector<double>& weights, int depth,
                                        int leaf) {
  if (points.empty()) return {};
  Grower grower(points, weights, depth, leaf);
  std::vector<int> members(points.size());
  std::iota(members.begin(), members.end(), 0);
  grower.Grow(std::move(members), 0);
  return std::move(grower.tree);
}

}  // namespace reference
