// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// Gives every cell of classGrid the type of its nearest training point; on
// equal distances the point in the higher slot wins. A cell stays 0 when no
// training point lies within the plane's diagonal of it. A large plane is
// filled in bands of rows on threads of its own, all done before it returns;
// nothing else may touch the points or classGrid meanwhile.
bool FillNearestNeighbour(const PointStore& points, ClassGrid& classGrid);
