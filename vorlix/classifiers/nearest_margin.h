// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "vorlix/points/plane_point.h"

// How sure the one-neighbour fill is of each cell of a width x height plane,
// row by row, from 0 to 255: with d the distance to the nearest training
// point and e the distance to the nearest point of another class, the share
// (e - d) / (e + d); 255 where no point of another class exists, 0 without
// points. Types other than 1 and 2 count as one class of their own.
void NearestNeighbourShades(const std::vector<PlanePoint>& points, int width, int height,
                            std::vector<uint8_t>& shades);
