// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/point_store_reference.h"

namespace {

// Carries out the point store's insertions, return and test split by plain scans, to give a result
// the store can be compared with. Insertion goes by the free flags and not by the count, so each
// operation has to change both together. The return and the split use the insertions defined here,
// while the number of points to draw comes from the store's own TestPointsToDraw.
bool AddToArray(PlanePoint* slots, int32_t& count, uint8_t type, int32_t x, int32_t y) {
  for (int i = 0; i < POINT_CAPACITY; ++i) {
    if (slots[i].free != 1) continue;
    slots[i].free = 0;
    slots[i].x = x;
    slots[i].y = y;
    slots[i].type = type;
    ++count;
    return true;
  }
  return false;
}

// Fills slot k with the last occupied slot and frees that one.
void RemoveTrainingSlot(PointStore& store, int k) {
  for (int j = store.trainingCount - 1; j >= k; --j) {
    PlanePoint& last = store.trainingPoints[j];
    if (last.free == 1) continue;
    // If k is itself the last occupied slot, it is copied onto itself and then freed.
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

namespace reference {

bool AddPoint(PointStore& store, uint8_t type, int32_t x, int32_t y) {
  return AddToArray(store.trainingPoints, store.trainingCount, type, x, y);
}

bool AddTestPoint(PointStore& store, uint8_t type, int32_t x, int32_t y) {
  return AddToArray(store.testPoints, store.testCount, type, x, y);
}

int ReturnTestPoints(PointStore& store) {
  int dropped = 0;
  for (int i = 0; i < store.testCount; ++i) {
    PlanePoint& slot = store.testPoints[i];
    if (slot.free == 0 && !AddPoint(store, slot.type, slot.x, slot.y)) ++dropped;
    // Freed even when the point found no training slot, so a dropped point is gone from both
    // arrays.
    slot.free = 1;
  }
  store.testCount = 0;
  return dropped;
}

void MakeTestPoints(PointStore& store, int percent, CRandomPicker& randomPicker) {
  // Fixed before the loop, because trainingCount shrinks with each draw.
  const int n = TestPointsToDraw(percent, store.trainingCount);
  for (int drawn = 0; drawn < n; ++drawn) {
    const int k = randomPicker.Pick(store.trainingCount) - 1;
    const PlanePoint& chosen = store.trainingPoints[k];
    // Must precede the removal, which overwrites the slot that chosen refers to.
    AddTestPoint(store, chosen.type, chosen.x, chosen.y);
    RemoveTrainingSlot(store, k);
  }
}

}  // namespace reference
