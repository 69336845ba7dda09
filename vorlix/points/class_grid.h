// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// One byte per pixel of the plane, row by row from the top: 0 = no class,
// 1 and 2 = the predicted class. Boosting keeps grids of the same layout.
class ClassGrid {
 public:
  // Empties the grid and gives it width x height cells, all 0. A negative
  // side counts as 0.
  void Resize(int width, int height);
  void Clear();

  int Width() const { return width; }
  int Height() const { return height; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Only for pixels inside the grid (see Contains).
  uint8_t At(int x, int y) const { return cells[Index(x, y)]; }
  void Set(int x, int y, uint8_t value) { cells[Index(x, y)] = value; }
  // Cells x0 to x1 - 1 of row y, all inside the grid: one value, or the
  // values from `values` on.
  void FillRow(int y, int x0, int x1, uint8_t value) {
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(Index(x0, y)),
              cells.begin() + static_cast<std::ptrdiff_t>(Index(x1, y)), value);
  }
  void CopyRow(int y, int x0, int x1, const uint8_t* values) {
    std::copy(values, values + (x1 - x0),
              cells.begin() + static_cast<std::ptrdiff_t>(Index(x0, y)));
  }

  const std::vector<uint8_t>& Cells() const { return cells; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;
};
