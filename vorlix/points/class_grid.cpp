// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/class_grid.h"

#include <algorithm>

// Resize replaces all cells with zeros, multiplying the sides as size_t to avoid int overflow;
// Clear keeps the size.
void ClassGrid::Resize(int newWidth, int newHeight) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  cells.clear();
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void ClassGrid::Clear() { std::fill(cells.begin(), cells.end(), uint8_t{0}); }
