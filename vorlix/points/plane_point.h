// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

// Slots in each point array, training and test alike.
constexpr int POINT_CAPACITY = 10000;

// One slot of a point array. The classes placed with the mouse are 1 (left
// button) and 2 (right button); a loaded file can bring any byte.
struct PlanePoint {
  int32_t x = 0;  // pixel column, 0 = left edge
  int32_t y = 0;  // pixel row, 0 = top edge, growing downward
  uint8_t free = 1;
  uint8_t type = 0;
};
