// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <span>
#include <vector>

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

// Cuts `rect` recursively: each candidate cut is painted into workGrid with
// the weighted majority of each side (a tie leaves a side as it was), the
// first of those with the least unweighted error is chosen, and each chosen
// split is painted into classGrid (which may be workGrid itself). False when
// the rectangle is too small to consider. The rectangle must lie within both
// grids, which have the same size.
// Every leaf of the tree, a region left uncut, is added to *leaves if asked.
bool GrowRegion(const PointStore& points, ClassGrid& workGrid, ClassGrid& classGrid,
                const PlaneRect& rect, std::span<const double> weights,
                std::vector<PlaneRect>* leaves = nullptr);

// The tree command's step: one tree with equal weights, grown in classGrid;
// its leaves, which cover the plane, into *leaves if asked.
bool FillClassificationTree(const PointStore& points, ClassGrid& classGrid,
                            std::vector<PlaneRect>* leaves = nullptr);
