// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "shared/random_picker.h"
#include "vorlix/points/point_store.h"

// The store's insertions and the test split exactly as they are defined:
// every insertion scans the array from slot 0 for the first free slot. The
// store's own operations must leave every slot as these do.
namespace reference {

bool AddPoint(PointStore& store, uint8_t type, int32_t x, int32_t y);
bool AddTestPoint(PointStore& store, uint8_t type, int32_t x, int32_t y);
int ReturnTestPoints(PointStore& store);
void MakeTestPoints(PointStore& store, int percent, CRandomPicker& randomPicker);

}  // namespace reference
