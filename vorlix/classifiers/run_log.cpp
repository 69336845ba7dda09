// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/run_log.h"

#include <cerrno>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/text_file.h"

std::string RunStartedText(const PlaneClassifierRow& classifier, const std::string& stamp) {
  return classifier.startedText(stamp);
}

std::string RunFinishedText(const PlaneClassifierRow& classifier, const std::string& startedText,
                            const std::string& stamp, double trainingError, double testError) {
  // The stamp follows the started text directly, so any line break between them must come from
  // that text. %g keeps six significant digits: 0.1234567 is written as 0.123457.
  return CFormat("%s%s %s --> training error = %g test error = %g", startedText.c_str(),
                 stamp.c_str(), classifier.finishedText, trainingError, testError);
}

bool AppendRunLog(const std::string& entry) {
  // The branches below read errno to report the cause, so no call that could change it may come
  // between.
  const AppendOutcome outcome = AppendFileContents(RUN_LOG_PATH, ToTextModeBytes(entry));
  if (outcome == AppendOutcome::Appended) return true;
  if (outcome == AppendOutcome::AppendedButNotClosed) {
    NoteFileProblem(RUN_LOG_PATH, FileAccess::CloseAfterWrite, errno);
    // Still true, because the entry is already in the log and a caller that retried would write it
    // twice.
    return true;
  }
  // With no "data" folder there is no run log to keep, as ever.
  if (errno != ENOENT) NoteFileProblem(RUN_LOG_PATH, FileAccess::Write, errno);
  return false;
}
