// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// The one-neighbour fill exactly as it is defined: for every cell, every
// training point's distance as the square root of a double, compared with
// "less or equal". The fast fill must give the same cells.
namespace reference {

bool FillNearestNeighbour(const PointStore& points, ClassGrid& classGrid);

}  // namespace reference
