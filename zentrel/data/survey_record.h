// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

// Number of answer codes per record; code[0] is the class, "Annual income".
constexpr int ATTRIBUTE_COUNT = 14;
// Code of a missing answer ("NA" in the data file). A field reading 99 is
// missing too: there is no way to tell the two apart.
constexpr uint8_t NA_CODE = 99;
// Capacity of the record table.
constexpr int MAX_RECORDS = 1000000;

// One questionnaire: 14 answer codes and the training flag, 15 bytes with
// no padding so that the table is one dense block.
struct SurveyRecord {
  uint8_t code[ATTRIBUTE_COUNT];
  // 1 = training record, 0 = held out as test data.
  uint8_t enabled;
};
static_assert(sizeof(SurveyRecord) == 15);
