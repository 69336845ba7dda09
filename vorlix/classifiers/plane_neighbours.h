// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// Gives every cell of classGrid the vote of its k nearest training points
// (plane_neighbours_reference.h says which and in what order; the cells come
// out the same). The plane is filled in tiles on threads of its own, all
// done before it returns; nothing else may touch the points or classGrid
// meanwhile.
void FillNeighbours(const PointStore& points, ClassGrid& classGrid, int k);
