// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// k nearest neighbours exactly as they are defined: for every cell, every
// training point's integer square sum, kept when its square root (a double)
// is within the plane's diagonal, the k least taken in order, the later
// point first at an equal square sum. The fast fill must give the same cells.
namespace reference {

void FillNeighbours(const PointStore& points, ClassGrid& classGrid, int k);

}  // namespace reference
