// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/data/survey_record.h"

// The fixed record table: one block of MAX_RECORDS slots, zero when created
// and never grown. It does not know how many slots hold records; whoever is
// handed the table is handed the count with it.
struct RecordTable {
  SurveyRecord slots[MAX_RECORDS];
};
