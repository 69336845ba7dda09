#include "vorlix/classifiers/run_log.h"

#include <cerrno>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/text_file.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/plane_boosting.h"

std::string RunStartedText(RunKind kind, const std::string& stamp) {
  switch (kind) {
    case RunKind::NearestNeighbour:
      return CFormat("%s 1-nearest neighbour algorithm started\r\n", stamp.c_str());
    case RunKind::Tree:
      return CFormat(
          "%s Real classification algorithm started...\r\n\tMIN_RECT=%d "
          "TREE_CLASSIFICATION_STEP=%d\r\n",
          stamp.c_str(), MIN_RECT, TREE_CLASSIFICATION_STEP);
    case RunKind::Boosting:
      return CFormat(
          "%s Vorlix algorithm started...\r\n\tMAX_ITERATIONS=%d MIN_RECT=%d "
          "TREE_CLASSIFICATION_STEP=%d\r\n",
          stamp.c_str(), MAX_ITERATIONS, MIN_RECT, TREE_CLASSIFICATION_STEP);
  }
  return std::string();
}

std::string RunFinishedText(RunKind kind, const std::string& startedText,
                            const std::string& stamp, double trainingError, double testError) {
  const char* started = startedText.c_str();
  const char* finished = stamp.c_str();
  switch (kind) {
    case RunKind::NearestNeighbour:
      return CFormat(
          "%s%s 1-nearest neighbour algorithm --> finished --> training error = %g test error = "
          "%g",
          started, finished, trainingError, testError);
    case RunKind::Tree:
      return CFormat(
          "%s%s Real classification tree algorithm --> finished --> training error = %g test "
          "error = %g",
          started, finished, trainingError, testError);
    case RunKind::Boosting:
      // "finihed" is how the run log has always spelt it.
      return CFormat("%s%s Vorlix algorithm --> finihed --> training error = %g test error = %g",
                     started, finished, trainingError, testError);
  }
  return std::string();
}

bool AppendRunLog(const std::string& entry) {
  if (AppendFileContents(RUN_LOG_PATH, ToTextModeBytes(entry))) return true;
  // With no "data" folder there is no run log to keep, as ever.
  if (errno != ENOENT) NoteFileProblem(RUN_LOG_PATH, FileAccess::Write, errno);
  return false;
}
