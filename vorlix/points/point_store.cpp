// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/point_store.h"

namespace {

// Occupied slots are exactly slots 0 to count - 1 (every operation here keeps
// them so), so the first free slot, which an insertion takes, is slot count.
bool AddToArray(PlanePoint* slots, int32_t& count, uint8_t type, int32_t x, int32_t y) {
  if (count < 0 || count >= POINT_CAPACITY) return false;
  PlanePoint& slot = slots[count];
  slot.free = 0;
  slot.x = x;
  slot.y = y;
  slot.type = type;
  ++count;
  return true;
}

// Frees every slot; coordinates and types stay behind and are never read.
void FreeAll(PlanePoint* slots, int32_t& count) {
  for (int i = 0; i < POINT_CAPACITY; ++i) slots[i].free = 1;
  count = 0;
}

// Fills slot k with the last occupied slot and frees that one.
void RemoveTrainingSlot(PointStore& store, int k) {
  for (int j = store.trainingCount - 1; j >= k; --j) {
    PlanePoint& last = store.trainingPoints[j];
    if (last.free == 1) continue;
    PlanePoint& hole = store.trainingPoints[k];
    hole.x = last.x;
    hole.y = last.y;
    hole.type = last.type;
    last.free = 1;
    --store.trainingCount;
    return;
  }
}

}  // namespace

bool PointStore::AddPoint(uint8_t type, int32_t x, int32_t y) {
  return AddToArray(trainingPoints, trainingCount, type, x, y);
}

bool PointStore::AddTestPoint(uint8_t type, int32_t x, int32_t y) {
  return AddToArray(testPoints, testCount, type, x, y);
}

void PointStore::ClearTestPoints() { FreeAll(testPoints, testCount); }

void PointStore::ClearPoints() {
  ClearTestPoints();
  FreeAll(trainingPoints, trainingCount);
}

int PointStore::ReturnTestPoints() {
  int dropped = 0;
  for (int i = 0; i < testCount; ++i) {
    PlanePoint& slot = testPoints[i];
    if (slot.free == 0 && !AddPoint(slot.type, slot.x, slot.y)) ++dropped;
    slot.free = 1;
  }
  testCount = 0;
  return dropped;
}

int TestPointsToDraw(int percent, int32_t trainingCount) {
  // The factor is the single-precision 0.01, a little below 0.01, so a
  // product that would be a whole number k truncates to k - 1.
  const double factor = 0.01f;
  return static_cast<int>(static_cast<double>(percent) * static_cast<double>(trainingCount) *
                          factor);
}

void PointStore::MakeTestPoints(int percent, CRandomPicker& randomPicker) {
  const int n = TestPointsToDraw(percent, trainingCount);
  for (int drawn = 0; drawn < n; ++drawn) {
    const int k = randomPicker.Pick(trainingCount) - 1;
    const PlanePoint& chosen = trainingPoints[k];
    AddTestPoint(chosen.type, chosen.x, chosen.y);
    RemoveTrainingSlot(*this, k);
  }
}

double RegionError(const PointStore& points, const ClassGrid& grid) {
  return RegionError(points, grid, PlaneRect{0, 0, grid.Width(), grid.Height()});
}

double RegionError(const PointStore& points, const ClassGrid& grid, const PlaneRect& rect) {
  int inside = 0;
  int wrong = 0;
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    if (!rect.Holds(p.x, p.y) || !grid.Contains(p.x, p.y)) continue;
    ++inside;
    if (p.type != grid.At(p.x, p.y)) ++wrong;
  }
  if (inside == 0) return 0;
  return static_cast<double>(wrong) / static_cast<double>(inside);
}

double TestError(const PointStore& points, const ClassGrid& grid) {
  if (points.testCount == 0) return 0;
  int wrong = 0;
  for (int i = 0; i < points.testCount; ++i) {
    const PlanePoint& p = points.testPoints[i];
    if (!grid.Contains(p.x, p.y) || p.type != grid.At(p.x, p.y)) ++wrong;
  }
  return static_cast<double>(wrong) / static_cast<double>(points.testCount);
}
