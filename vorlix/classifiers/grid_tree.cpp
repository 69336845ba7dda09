// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/grid_tree.h"

#include <array>
#include <vector>

#include "vorlix/classifiers/block_tree.h"

// Grows a tree through BlockTree, which works on blocks of cells rather than on single ones. The
// work cells must be read before Grow, which hands back blocks that are then painted into the
// grids. FillClassificationTree is the same path over the whole plane with equal weights.
bool GrowRegion(const PointStore& points, ClassGrid& workGrid, ClassGrid& classGrid,
                const PlaneRect& rect, std::span<const double> weights,
                std::vector<PlaneRect>* leaves) {
  BlockTree tree(points, rect);
  tree.KeepLeaves(leaves);
  tree.ReadWorkCells(workGrid);
  std::vector<uint8_t> workBlocks;
  if (&workGrid == &classGrid) {
    // One vector plays both parts, so chosen splits land in the blocks that are also the work
    // cells.
    const bool grown = tree.Grow(weights, workBlocks, workBlocks);
    tree.PaintBlocks(workBlocks, workGrid);
    return grown;
  }
  std::vector<uint8_t> classBlocks;
  const bool grown = tree.Grow(weights, workBlocks, classBlocks);
  tree.PaintBlocks(workBlocks, workGrid);
  tree.PaintBlocks(classBlocks, classGrid);
  return grown;
}

bool FillClassificationTree(const PointStore& points, ClassGrid& classGrid,
                            std::vector<PlaneRect>* leaves) {
  std::array<double, POINT_CAPACITY> weights{};
  const int n = points.trainingCount;
  // Without points the loop does not run, so 1.0 / n never divides by zero.
  for (int i = 0; i < n; ++i) weights[static_cast<size_t>(i)] = 1.0 / n;
  GrowRegion(points, classGrid, classGrid, PlaneRect{0, 0, classGrid.Width(), classGrid.Height()},
             weights, leaves);
  return true;
}
