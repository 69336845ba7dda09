// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/error_evaluation.h"

// Runs the predictor over the records of one enabled value and turns its hits into an error
// percentage; the bar is stepped, then asked about a stop, before a record is looked at.
ErrorPercentResult ErrorPercent(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                ProgressBar& progress, const RecordPredictor& predict) {
  StartPerRecordProgress(progress, recordCount);
  int total = 0;
  int correct = 0;
  for (int r = 0; r < recordCount; ++r) {
    progress.Step();
    if (progress.StopRequested()) {
      ErrorPercentResult stopped;
      stopped.stopped = true;
      return stopped;
    }
    const SurveyRecord& record = records[r];
    if (record.enabled != wanted) continue;
    ++total;
    if (predict(record) == record.code[0]) ++correct;
  }
  ErrorPercentResult result;
  // Also catches total == 0, so the division below has a nonzero divisor.
  if (correct == 0) return result;
  result.noneCorrect = false;
  result.percent = static_cast<float>(static_cast<double>(total - correct) / total * 100.0);
  return result;
}
