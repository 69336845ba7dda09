// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/tables/survey_import.h"

// One command of the batch tool: the control of the Data dialog it stands for.
struct BatchCommand {
  enum class Kind { ChooseClassifier, Split, Query, Classify, TestError, TrainingError, Compare,
                    Confusion, TreePicture, Import, Predictions, CrossValidate, Scores };
  Kind kind = Kind::Classify;
  // ChooseClassifier: the classifier's row in the table.
  int classifierKind = 0;
  // TreePicture, Predictions: the file to write; Import: the table read.
  std::string path;
  // Split: the text typed into the percent field.
  std::string percentText;
  // Query: the answer chosen for questions 1..13, a code or NO_ANSWER_CHOSEN.
  std::array<int, ATTRIBUTE_COUNT - 1> answerCodes{};
  // CrossValidate: folds and repeats.
  int folds = 0;
  int repeats = 1;
  // Import: the survey's folder, and what to import.
  std::string folder;
  SurveyImportOptions importOptions;

  bool operator==(const BatchCommand&) const = default;
};

// A query argument "NA": the grid's "NA" choice.
constexpr int NO_ANSWER_CHOSEN = -1;

// "--param WORD.KEY=VALUE": a parameter of the classifier in row `kind`.
struct ParameterSetting {
  int kind = 0;
  std::string key;
  int value = 0;

  bool operator==(const ParameterSetting&) const = default;
};

struct BatchCommandLine {
  std::string directory;
  bool clockFrozen = false;
  LocalTime frozenTime;
  // The cross-validation's seed; without it, one read from the clock.
  bool seedGiven = false;
  uint32_t seed = 0;
  std::vector<ParameterSetting> parameters;
  std::vector<BatchCommand> commands;
};

// The classifiers a run works with: the workbench's own rows while the
// command line names no row on request (so that compare and cv list what
// they always did), every row of `all` otherwise; the parameters set.
ClassifierTable ClassifiersOfRun(const BatchCommandLine& commandLine,
                                 const ClassifierTable& all = AllSurveyClassifiers());

// Reads "[--dir DIR] [--clock T] [--seed N] [--param W.K=V]... COMMAND...", the classifiers chosen by
// their rows' batch words. Returns false with a one-line reason for a
// command line the tool cannot take.
bool ParseBatchCommandLine(const std::vector<std::string>& args, BatchCommandLine* commandLine,
                           std::string* error,
                           const ClassifierTable& classifiers = AllSurveyClassifiers());

// Checks every query answer against the codebook: a code must name an entry
// of its question's list that is not the placeholder. Returns false with a
// one-line reason otherwise.
bool CheckQueryAnswers(const std::vector<BatchCommand>& commands, const AnswerLists& answerLists,
                       std::string* error);

// The short usage text of the tool.
const char* BatchUsageText();
