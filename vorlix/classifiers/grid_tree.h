#pragma once

#include <cstdint>
#include <span>

#include "vorlix/points/class_grid.h"
#include "vorlix/points/plane_rect.h"
#include "vorlix/points/point_store.h"

// Regions narrower or lower than this are never split.
constexpr int MIN_RECT = 5;
// Split lines are tried only this many pixels apart, from a region's low edge.
constexpr int TREE_CLASSIFICATION_STEP = 75;

// Axis 1 cuts on x (a vertical line), axis 2 on y (a horizontal line).
constexpr int SPLIT_ON_X = 1;
constexpr int SPLIT_ON_Y = 2;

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

// Cuts `rect` recursively, painting each chosen split into classGrid (which
// may be workGrid itself). False when the rectangle is too small to consider.
bool GrowRegion(const PointStore& points, ClassGrid& workGrid, ClassGrid& classGrid,
                const PlaneRect& rect, std::span<const double> weights);

// The tree command's step: one tree with equal weights, grown in classGrid.
bool FillClassificationTree(const PointStore& points, ClassGrid& classGrid);
