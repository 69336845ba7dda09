// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vorlix/classifiers/grid_tree.h"

// The grid tree exactly as it is defined: every candidate cut is painted cell
// by cell into the work grid and judged by walking all training points. The
// fast tree (grid_tree.cpp) must give the same cells; the tests compare them.
namespace reference {

struct SplitChoice {
  int coordinate = 0;  // the low edge itself stands for no split
  double error = 0;
  uint8_t lowLabel = 0;
  uint8_t highLabel = 0;
};

// Tries the cut lines of `rect` along `axis`, painting each candidate into
// workGrid with the weighted majority of each side (a tie leaves a side as it
// was) and keeping the first of those with the least unweighted error. The
// work grid is left with the painting of the last candidate.
SplitChoice BestSplit(const PointStore& points, ClassGrid& workGrid, const PlaneRect& rect,
                      int axis, std::span<const double> weights);

// The same contract as ::GrowRegion.
bool GrowRegion(const PointStore& points, ClassGrid& workGrid, ClassGrid& classGrid,
                const PlaneRect& rect, std::span<const double> weights,
                std::vector<PlaneRect>* leaves = nullptr);

// The same contract as ::FillClassificationTree.
bool FillClassificationTree(const PointStore& points, ClassGrid& classGrid,
                            std::vector<PlaneRect>* leaves = nullptr);

}  // namespace reference
