// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/classifiers/time_cell.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// Stratified FOLDS-fold cross-validation over all records, REPEATS times
// with fresh folds, every classifier of the table trained afresh on each
// fold's training part and measured on the fold.
struct CrossValidationSettings {
  int folds = 10;
  int repeats = 1;
  uint32_t seed = 0;
};

// The bounds the batch tool and the window take.
inline constexpr int MIN_FOLDS = 2;
inline constexpr int MAX_FOLDS = 1000;
inline constexpr int MIN_REPEATS = 1;
inline constexpr int MAX_REPEATS = 1000;

// The units of progress of one training (one classifier trained on one
// fold's training part and measured on the fold), told in parts as it goes.
inline constexpr int PROGRESS_UNITS_PER_TRAINING = 100;

// What a run tells while it goes on, and how it is asked to stop. Called
// on the thread that runs the cross-validation; StopRequested is called
// often (between records, trees and search steps) and should be cheap.
class CrossValidationWatcher {
 public:
  virtual ~CrossValidationWatcher() = default;
  // `done` of `total` units are finished: a multiple of
  // PROGRESS_UNITS_PER_TRAINING each time a training is done, parts of one
  // between (the one-neighbour search, boosting's trees, the fold's records).
  virtual void Progress(int /*done*/, int /*total*/) {}
  virtual bool StopRequested() { return false; }
};

// One classifier's test errors over the folds.
struct CrossValidationRow {
  std::string name;
  // The misclassified share of each fold that held records, 0 to 100, as
  // the error runs measure it, repeat by repeat, fold by fold.
  std::vector<float> errors;
  // Over `errors`; the standard deviation is the sample's (n - 1).
  double mean = 0.0;
  double sd = 0.0;
  double min = 0.0;
  double max = 0.0;
  // Training and classifying, over all the folds.
  double seconds = 0.0;
  // The lowest mean of the table (ties all marked).
  bool best = false;
};

struct CrossValidationResult {
  CrossValidationSettings settings;
  int recordCount = 0;
  // The watcher asked the run to stop: no row holds.
  bool stopped = false;
  std::vector<CrossValidationRow> rows;
};

// The folds of each repeat, in order, as the run draws them from the seed.
std::vector<std::vector<int>> CrossValidationFolds(const SurveyRecord* records, int recordCount,
                                                   const CrossValidationSettings& settings);

// Runs on `records`, a copy of its own (their enabled bytes are its
// splits), so the caller may go on using its table on another thread.
// The settings must lie within the bounds above.
CrossValidationResult CrossValidate(const ClassifierTable& table,
                                    std::vector<SurveyRecord> records,
                                    const AnswerLists& answerLists,
                                    const CrossValidationSettings& settings,
                                    CrossValidationWatcher& watcher,
                                    ClassifierVersion version = ClassifierVersion::Fast);

// Mean, sample standard deviation, minimum and maximum of `row.errors`,
// and the best rows marked.
void SummarizeCrossValidation(std::vector<CrossValidationRow>& rows);

// The result as the tools show it: a title line naming the folds, repeats
// and seed; a header row, then per classifier its name ("* " in front of the
// best), mean, standard deviation, minimum and maximum ("-" where no fold
// held records), and time.
std::string CrossValidationTitle(const CrossValidationResult& result);
std::vector<std::vector<std::string>> CrossValidationCells(const CrossValidationResult& result,
                                                           TimeUnit timeUnit = TimeUnit::Seconds);

// Title and table as text, tab separated, each line ending in "\r\n".
std::string CrossValidationText(const CrossValidationResult& result);
