// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A rectangle of pixels; right and bottom are exclusive.
struct PlaneRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Holds(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};
