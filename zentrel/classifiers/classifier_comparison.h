// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/classifiers/time_cell.h"

// One classifier's figures on the current split.
struct ComparisonRow {
  std::string name;
  // Misclassified share of the training and the test records, 0 to 100;
  // 100 where none is classified correctly, as the error runs report it.
  float trainingError = 100.0f;
  float testError = 100.0f;
  // Whether there were any training or test records at all.
  bool hasTraining = false;
  bool hasTest = false;
  // Training and both error runs, in seconds.
  double seconds = 0.0;
  // The lowest test error of the table (ties all marked).
  bool best = false;
};

// Trains every classifier of the table afresh on the enabled records and
// measures its training and test error, on tables of its own: the models,
// reports and flags of the Data dialog are left as they are, and nothing is
// shown while it runs.
std::vector<ComparisonRow> CompareClassifiers(const ClassifierTable& table,
                                              const SurveyRecord* records, int recordCount,
                                              const AnswerLists& answerLists,
                                              ClassifierVersion version = ClassifierVersion::Fast);
// As above, telling `watcher` how far it is (PROGRESS_UNITS_PER_TRAINING a
// classifier) and asking it whether to stop; *stopped says whether it did,
// and then no row holds. The rows are those of the call above.
std::vector<ComparisonRow> CompareClassifiers(const ClassifierTable& table,
                                              const SurveyRecord* records, int recordCount,
                                              const AnswerLists& answerLists,
                                              CrossValidationWatcher& watcher, bool* stopped,
                                              ClassifierVersion version = ClassifierVersion::Fast);

// The table's cells as the tools show them: a header row, then per
// classifier its name ("* " in front of the best), training error, test
// error ("-" where there were no such records) and time.
std::vector<std::vector<std::string>> ComparisonCells(const std::vector<ComparisonRow>& rows,
                                                      TimeUnit timeUnit = TimeUnit::Seconds);

// The table as text, one classifier a line, tab separated, lines ending in
// "\r\n"; the best one is marked with "*".
std::string ComparisonText(const std::vector<ComparisonRow>& rows);
