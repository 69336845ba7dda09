// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/survey_record.h"

// The one-neighbour search as first written: a scan of the whole table
// that scores record after record. It stays as the yardstick that the fast
// search of nearest_neighbour.cpp must match.
namespace reference {

// Same contract as ::FindNearest.
int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress);

}  // namespace reference
