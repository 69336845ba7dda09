// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <functional>

#include "shared/random_picker.h"
#include "zentrel/data/survey_record.h"

// Enables records 0 .. recordCount-1: every earlier split is undone.
void MarkAllEnabled(SurveyRecord* records, int recordCount);

// How many records a split of `percent` holds out: floor(p * N * c) with c
// the single-precision 0.01, which lies just below 0.01, so 50 percent of 10
// records is 4 and 100 percent of N is N - 1.
int HoldOutCount(int percent, int recordCount);

struct HoldOutResult {
  // Records held out, or 0 when none was held out or the enabled ones ran out.
  int held = 0;
  // True when no enabled record was left for one more pick.
  bool ranOut = false;
};

// Holds out HoldOutCount(percent, recordCount) records picked at random; a
// pick that lands on a held-out record walks forward, wrapping, to the next
// enabled one. `onHeldOut` hears of each record as it is held out.
HoldOutResult HoldOutRecords(SurveyRecord* records, int recordCount, int percent,
                             CRandomPicker& randomPicker,
                             const std::function<void(int row)>& onHeldOut);
