// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <functional>

#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/survey_record.h"

// The class a classifier gives a record, or -1 when it gives none (which
// counts as a misclassification).
using RecordPredictor = std::function<int(const SurveyRecord& record)>;

struct ErrorPercentResult {
  // Share of the wanted records misclassified, 0 to 100.
  float percent = 100.0f;
  // No wanted record was classified correctly (or there was none): the
  // caller tells the user, and the percent is 100.
  bool noneCorrect = true;
  // The progress bar's stop request ended the run early; nothing else holds.
  bool stopped = false;
};

// Classifies every record whose enabled byte equals `wanted` (0 test,
// 1 training) and measures the misclassified share. The bar steps once per
// record, wanted or not; the run ends early when the bar asks it to stop.
ErrorPercentResult ErrorPercent(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                ProgressBar& progress, const RecordPredictor& predict);
