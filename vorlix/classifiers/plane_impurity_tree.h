// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "vorlix/points/class_grid.h"
#include "vorlix/points/plane_point.h"

// A binary tree over the plane's two coordinates, grown by the weighted
// Gini impurity of the training points for any number of types. A point
// goes left when its coordinate on the node's axis is below the threshold.
struct PlaneImpurityNode {
  // 0 for x, 1 for y, -1 in a leaf.
  int axis = -1;
  int64_t threshold = 0;
  int left = -1;
  int right = -1;
  uint8_t type = 0;
};

struct PlaneImpurityTree {
  // The root first; empty when grown on no points.
  std::vector<PlaneImpurityNode> nodes;

  // The type at (x, y), 0 for an empty tree.
  uint8_t TypeAt(int64_t x, int64_t y) const;
};

// Gives every cell of the grid the type the tree answers there, a leaf's
// rectangle at a time.
void PaintPlaneImpurityTree(const PlaneImpurityTree& tree, ClassGrid& grid);

// The orders of the points along the axes that growing walks, sorted once for
// all the trees grown on the same points (boosting grows one a round).
struct PlaneImpurityOrders {
  std::vector<int> rootByX;  // by x, then slot
  std::vector<int> byX;      // by x, then y, then slot
  std::vector<int> byY;      // by y, then x, then slot
};
PlaneImpurityOrders SortForImpurityTree(const std::vector<PlanePoint>& points);

// Grows the tree on the points with their weights to `depth` (0: the root
// alone), every leaf holding at least `leaf` points. A leaf answers the type
// of most weight there, the smaller on a tie; of equally good cuts the x
// axis and the lower threshold win. `orders` must be those of these points.
PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const PlaneImpurityOrders& orders,
                                        const std::vector<double>& weights, int depth,
                                        int leaf);
PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const std::vector<double>& weights, int depth,
                                        int leaf);
