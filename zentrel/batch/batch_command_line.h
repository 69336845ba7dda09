#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/tables/survey_import.h"

// One command of the batch tool: the control of the Data dialog it stands for.
struct BatchCommand {
  enum class Kind { OneNeighbour, ClassificationTree, Boosting, Split, Query, Classify,
                    TestError, TrainingError, Import, Predictions };
  Kind kind = Kind::Classify;
  // Split: the text typed into the percent field.
  std::string percentText;
  // Query: the answer chosen for questions 1..13, a code or NO_ANSWER_CHOSEN.
  std::array<int, ATTRIBUTE_COUNT - 1> answerCodes{};
  // Import: the table and the survey's folder; Predictions: the CSV file.
  std::string file;
  std::string folder;
  SurveyImportOptions importOptions;

  bool operator==(const BatchCommand&) const = default;
};

// A query argument "NA": the grid's "NA" choice.
constexpr int NO_ANSWER_CHOSEN = -1;

struct BatchCommandLine {
  std::string directory;
  bool clockFrozen = false;
  LocalTime frozenTime;
  std::vector<BatchCommand> commands;
};

// Reads "[--dir DIR] [--clock T] COMMAND...". Returns false with a one-line
// reason for a command line the tool cannot take.
bool ParseBatchCommandLine(const std::vector<std::string>& args, BatchCommandLine* commandLine,
                           std::string* error);

// Checks every query answer against the codebook: a code must name an entry
// of its question's list that is not the placeholder. Returns false with a
// one-line reason otherwise.
bool CheckQueryAnswers(const std::vector<BatchCommand>& commands, const AnswerLists& answerLists,
                       std::string* error);

// The short usage text of the tool.
const char* BatchUsageText();
