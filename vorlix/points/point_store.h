// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "shared/random_picker.h"
#include "vorlix/points/class_grid.h"
#include "vorlix/points/plane_point.h"
#include "vorlix/points/plane_rect.h"

// Share of the training points that the make-test-points command holds out.
constexpr int TEST_PERCENT = 25;

// The plane's points. In each array the occupied slots are exactly slots 0 to
// count - 1: insertion takes the first free slot, and removal moves the last
// occupied slot into the hole.
struct PointStore {
  PlanePoint trainingPoints[POINT_CAPACITY];
  PlanePoint testPoints[POINT_CAPACITY];
  int32_t trainingCount = 0;
  int32_t testCount = 0;

  // Stores a training point in the first free slot; false when all are taken
  // (the point is dropped, and the caller tells the user).
  bool AddPoint(uint8_t type, int32_t x, int32_t y);
  // The same for a test point.
  bool AddTestPoint(uint8_t type, int32_t x, int32_t y);

  void ClearTestPoints();
  // Both arrays.
  void ClearPoints();

  // Puts the test points back behind the training points, in test-slot order.
  // Returns how many found no free training slot and were dropped.
  int ReturnTestPoints();

  // Moves percent % of the training points, drawn at random, to the test
  // points, in the order drawn.
  void MakeTestPoints(int percent, CRandomPicker& randomPicker);
};

// How many test points MakeTestPoints draws from trainingCount points.
int TestPointsToDraw(int percent, int32_t trainingCount);

// The unweighted share of the training points inside the rectangle (the whole
// grid without one) whose type differs from their cell; 0 when none is inside.
double RegionError(const PointStore& points, const ClassGrid& grid);
double RegionError(const PointStore& points, const ClassGrid& grid, const PlaneRect& rect);

// The share of the test points whose type differs from their cell; 0 without
// test points. A test point off the grid has no predicted class: it is wrong.
double TestError(const PointStore& points, const ClassGrid& grid);
