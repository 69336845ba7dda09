// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/boosting_report.h"

#include <cerrno>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/text_file.h"

// The iteration number goes into the text as it is, counted from 0, so a stop in the very first
// iteration reads "at 0 step".
std::string BoostStopMessage(BoostStop stop, int t) {
  switch (stop) {
    case BoostStop::TooWeak:
      return CFormat(
          "-=iterations stopped at %d step, because base classifiers error was more or equal "
          "to 0.5=-",
          t);
    case BoostStop::ErrorZero:
      return CFormat(
          "-=iterations stopped at %d step, because base classifiers error was 0=-", t);
    case BoostStop::None:
      // None leaves the switch for the empty string below, which also answers a value outside the
      // enum.
      break;
  }
  return std::string();
}

std::string BoostingReportText(const BoostingOutcome& outcome) {
  std::string report = "New report start\n";
  // The loop runs over the whole fixed range, so a run that stopped early still gets
  // MAX_ITERATIONS lines, the later ones showing whatever their slots hold.
  for (int t = 0; t < MAX_ITERATIONS; ++t) {
    report += CFormat("\titeration = %2d classifierWeight = %2.2g error = %2.10g\n", t,
                      outcome.classifierWeight[t], outcome.iterationError[t]);
  }
  report += "Weight for every training set point:\n";
  // Only the first pointCount weights belong to the run's points.
  for (int i = 0; i < outcome.pointCount; ++i) {
    report += CFormat("\tweightsArray[%d] = %g\n", i, outcome.weightsArray[i]);
  }
  return report;
}

std::string BoostingReportPath(const std::string& fileStamp) {
  // A relative path: the folder is looked up from the process's working directory.
  return CFormat("data/logVorlix_%s.txt", fileStamp.c_str());
}

bool AppendBoostingReport(const std::string& path, const std::string& report) {
  const AppendOutcome outcome = AppendFileContents(path, ToTextModeBytes(report));
  if (outcome == AppendOutcome::Appended) return true;
  if (outcome == AppendOutcome::AppendedButNotClosed) {
    // errno is read straight after the append, before another call can overwrite it.
    NoteFileProblem(path, FileAccess::CloseAfterWrite, errno);
    return true;
  }
  // With no "data" folder there is no report to keep, as ever.
  if (errno != ENOENT) NoteFileProblem(path, FileAccess::Write, errno);
  return false;
}
