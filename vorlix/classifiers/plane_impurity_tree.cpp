// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_impurity_tree.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>
#include <utility>

// The tree as plane_impurity_tree_reference.cpp grows it, with the same
// sums in the same order, so that every node comes out bit for bit the same:
// - There a node sorts its points stably by x, then by y, and hands them on
//   in that last order. So the root sums its points by slot and walks x by
//   slot; every other node sums them by (y, x, slot), walks x by (x, y, slot)
//   and y by (y, x, slot). Here those orders are sorted once and split down
//   the tree, the sides keeping their order.
// - A type no point of the node has adds 0 to every Gini sum, so the sums go
//   over the node's own types only, in the same ascending order.

namespace {

using Weights = std::array<double, 256>;

double WeightedGini(const Weights& byType, double total, const std::vector<uint8_t>& types) {
  if (total <= 0.0) return 0.0;
  double squares = 0.0;
  for (const uint8_t t : types) squares += byType[t] * byType[t];
  return total - squares / total;
}

int64_t Coordinate(const PlanePoint& point, int axis) { return axis == 0 ? point.x : point.y; }

// A node's points in the orders it needs (see above).
struct NodePoints {
  std::vector<int> summed;  // the order its weights are added up in
  std::vector<int> walkX;   // the order its x cuts are tried in
  std::vector<int> splitX;  // (x, y, slot), which its children walk x by
  std::vector<int> byY;     // (y, x, slot)
};

class Grower {
 public:
  Grower(const std::vector<PlanePoint>& points, const std::vector<double>& weights, int depth,
         int leaf)
      : points(points), weights(weights), depthLimit(depth), leafLimit(leaf) {}

  int Grow(const NodePoints& members, int depth) {
    const int node = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    Weights byType{};
    std::array<int, 256> counts{};
    double total = 0.0;
    for (const int m : members.summed) {
      byType[points[m].type] += weights[m];
      ++counts[points[m].type];
      total += weights[m];
    }
    int best = 0;
    std::vector<uint8_t> types;
    for (int t = 0; t < 256; ++t) {
      if (counts[t] == 0) continue;
      types.push_back(static_cast<uint8_t>(t));
      if (counts[best] == 0 || (total > 0.0 ? byType[t] > byType[best] : counts[t] > counts[best])) {
        best = t;
      }
    }
    tree.nodes[node].type = static_cast<uint8_t>(best);
    const int count = static_cast<int>(members.summed.size());
    if (depth >= depthLimit || types.size() < 2 || count < 2 * leafLimit) return node;
    const double parent = WeightedGini(byType, total, types);
    int bestAxis = -1;
    int64_t bestThreshold = 0;
    double bestGain = 1e-12 * (total > 0.0 ? total : 1.0);
    for (int axis = 0; axis < 2; ++axis) {
      const std::vector<int>& order = axis == 0 ? members.walkX : members.byY;
      Weights left{};
      Weights right = byType;
      double leftTotal = 0.0;
      for (int i = 0; i + 1 < count; ++i) {
        const PlanePoint& p = points[order[i]];
        left[p.type] += weights[order[i]];
        right[p.type] -= weights[order[i]];
        leftTotal += weights[order[i]];
        const int64_t next = Coordinate(points[order[i + 1]], axis);
        if (next == Coordinate(p, axis) || i + 1 < leafLimit || count - i - 1 < leafLimit) {
          continue;
        }
        const double gain = parent - WeightedGini(left, leftTotal, types) -
                            WeightedGini(right, total - leftTotal, types);
        if (gain > bestGain) {
          bestGain = gain;
          bestAxis = axis;
          bestThreshold = next;
        }
      }
    }
    if (bestAxis < 0) return node;
    NodePoints leftMembers;
    NodePoints rightMembers;
    const auto goesLeft = [&](int m) { return Coordinate(points[m], bestAxis) < bestThreshold; };
    for (const int m : members.splitX) (goesLeft(m) ? leftMembers : rightMembers).splitX.push_back(m);
    for (const int m : members.byY) (goesLeft(m) ? leftMembers : rightMembers).byY.push_back(m);
    for (NodePoints* side : {&leftMembers, &rightMembers}) {
      side->summed = side->byY;
      side->walkX = side->splitX;
    }
    tree.nodes[node].axis = bestAxis;
    tree.nodes[node].threshold = bestThreshold;
    const int leftNode = Grow(leftMembers, depth + 1);
    const int rightNode = Grow(rightMembers, depth + 1);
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

// Cells [left, right) x [top, bottom).
struct CellRect {
  int left, top, right, bottom;
};

void PaintNode(const PlaneImpurityTree& tree, int node, const CellRect& rect, ClassGrid& grid) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  const PlaneImpurityNode& n = tree.nodes[node];
  if (n.axis < 0) {
    for (int y = rect.top; y < rect.bottom; ++y) grid.FillRow(y, rect.left, rect.right, n.type);
    return;
  }
  const int lo = n.axis == 0 ? rect.left : rect.top;
  const int hi = n.axis == 0 ? rect.right : rect.bottom;
  const int cut = static_cast<int>(std::clamp<int64_t>(n.threshold, lo, hi));
  CellRect below = rect;
  CellRect above = rect;
  (n.axis == 0 ? below.right : below.bottom) = cut;
  (n.axis == 0 ? above.left : above.top) = cut;
  PaintNode(tree, n.left, below, grid);
  PaintNode(tree, n.right, above, grid);
}

}  // namespace

uint8_t PlaneImpurityTree::TypeAt(int64_t x, int64_t y) const {
  if (nodes.empty()) return 0;
  int node = 0;
  while (nodes[node].axis >= 0) {
    const int64_t coordinate = nodes[node].axis == 0 ? x : y;
    node = coordinate < nodes[node].threshold ? nodes[node].left : nodes[node].right;
  }
  return nodes[node].type;
}

void PaintPlaneImpurityTree(const PlaneImpurityTree& tree, ClassGrid& grid) {
  const CellRect whole{0, 0, grid.Width(), grid.Height()};
  if (tree.nodes.empty()) {
    for (int y = whole.top; y < whole.bottom; ++y) grid.FillRow(y, 0, whole.right, 0);
    return;
  }
  PaintNode(tree, 0, whole, grid);
}

PlaneImpurityOrders SortForImpurityTree(const std::vector<PlanePoint>& points) {
  PlaneImpurityOrders orders;
  std::vector<int> slots(points.size());
  std::iota(slots.begin(), slots.end(), 0);
  const auto by = [&points](auto key) {
    return [&points, key](int a, int b) { return key(points[a], a) < key(points[b], b); };
  };
  orders.rootByX = slots;
  std::sort(orders.rootByX.begin(), orders.rootByX.end(),
            by([](const PlanePoint& p, int slot) { return std::pair(p.x, slot); }));
  orders.byX = slots;
  std::sort(orders.byX.begin(), orders.byX.end(),
            by([](const PlanePoint& p, int slot) { return std::tuple(p.x, p.y, slot); }));
  orders.byY = std::move(slots);
  std::sort(orders.byY.begin(), orders.byY.end(),
            by([](const PlanePoint& p, int slot) { return std::tuple(p.y, p.x, slot); }));
  return orders;
}

PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const PlaneImpurityOrders& orders,
                                        const std::vector<double>& weights, int depth,
                                        int leaf) {
  if (points.empty()) return {};
  Grower grower(points, weights, depth, leaf);
  NodePoints root;
  root.summed.resize(points.size());
  std::iota(root.summed.begin(), root.summed.end(), 0);
  root.walkX = orders.rootByX;
  root.splitX = orders.byX;
  root.byY = orders.byY;
  grower.Grow(root, 0);
  return std::move(grower.tree);
}

PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const std::vector<double>& weights, int depth,
                                        int leaf) {
  return GrowPlaneImpurityTree(points, SortForImpurityTree(points), weights, depth, leaf);
}
