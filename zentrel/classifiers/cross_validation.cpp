// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/cross_validation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "shared/c_format.h"
#include "zentrel/classifiers/training_progress.h"
#include "zentrel/data/stratified_folds.h"

namespace {

// How many records are classified between two looks at the stop request.
constexpr int kRecordsBetweenStopChecks = 4096;

// The misclassified share of the test records (enabled 0, at least one),
// as ErrorPercent measures it; false when stopped.
bool FoldError(SurveyClassifier& classifier, const std::vector<SurveyRecord>& records,
               TrainingProgress& progress, float* error) {
  const std::unique_ptr<ErrorRunPredictor> run = classifier.StartErrorRun(0);
  if (progress.StopRequested()) return false;
  const size_t count = records.size();
  size_t first = 0;
  while (first < count && records[first].enabled != 0) ++first;
  // This gives the same false as a stop, so the caller must make sure that there is a test record;
  // CrossValidate does so with `held`.
  if (first == count) return false;
  // The tree and boosting train at their first prediction, telling their
  // progress before the records' share begins.
  int total = 1;
  // The first test record is predicted apart from the loop and counted in `total` at once, so the
  // division at the end never meets 0.
  int correct = run->Predict(records[first]) == records[first].code[0] ? 1 : 0;
  // Asked again right away, because a stop during training would otherwise go unnoticed until the
  // next look in the loop.
  if (progress.StopRequested()) return false;
  for (size_t r = first + 1; r < count; ++r) {
    // r runs over all records, training ones included: with 10000 records the looks come at 4096
    // and 8192, unless the first test record lies beyond them. As r stays below count, the part
    // told stays below PROGRESS_UNITS_PER_TRAINING.
    if (r % kRecordsBetweenStopChecks == 0) {
      if (progress.StopRequested()) return false;
      progress.Part(kTrainingShare +
                    static_cast<int>((PROGRESS_UNITS_PER_TRAINING - kTrainingShare) * r / count));
    }
    const SurveyRecord& record = records[r];
    if (record.enabled != 0) continue;
    // With 8 test records and 5 of them correct, the error comes to (8 - 5) / 8 * 100 = 37.5.
    ++total;
    if (run->Predict(record) == record.code[0]) ++correct;
  }
  *error = static_cast<float>(static_cast<double>(total - correct) / total * 100.0);
  return true;
}

std::string Percent(double value) { return CFormat("%.3f %%", value); }

}  // namespace

std::vector<std::vector<int>> CrossValidationFolds(const SurveyRecord* records, int recordCount,
                                                   const CrossValidationSettings& settings) {
  // One generator serves all repeats: each repeat draws on from where the last one ended, and the
  // same seed gives the same folds again.
  FoldGenerator generator(settings.seed);
  std::vector<std::vector<int>> folds;
  for (int repeat = 0; repeat < settings.repeats; ++repeat) {
    folds.push_back(StratifiedFolds(records, recordCount, settings.folds, generator));
  }
  return folds;
}

CrossValidationResult CrossValidate(const ClassifierTable& table,
                                    std::vector<SurveyRecord> records,
                                    const AnswerLists& answerLists,
                                    const CrossValidationSettings& settings,
                                    CrossValidationWatcher& watcher, ClassifierVersion version) {
  CrossValidationResult result;
  result.settings = settings;
  result.recordCount = static_cast<int>(records.size());
  // The rows are set up in table order before any training, so that rows[kind] below belongs to
  // table[kind].
  for (const ClassifierRow& row : table) {
    CrossValidationRow figures;
    figures.name = TitleOf(row);
    result.rows.push_back(figures);
  }
  // All folds are drawn before the loop starts to overwrite the enabled bytes, so the run's own
  // splits cannot influence them.
  const std::vector<std::vector<int>> folds =
      CrossValidationFolds(records.data(), result.recordCount, settings);

  // The total counts trainings: 2 repeats of 10 folds with 5 classifiers make 100, which is 10000
  // units of progress.
  TrainingProgress training(watcher,
                            settings.repeats * settings.folds * static_cast<int>(table.size()));
  WatcherProgress progress(training);
  WatcherFeedback feedback(training);
  const auto tables = std::make_unique<ClassifierTables>();
  for (const std::vector<int>& fold : folds) {
    for (int f = 0; f < settings.folds; ++f) {
      bool held = false;
      for (size_t r = 0; r < records.size(); ++r) {
        // Fold f becomes the test part and everything else the training part; each pass sets every
        // record anew, so nothing is left over from the fold before.
        records[r].enabled = fold[r] == f ? 0 : 1;
        held = held || fold[r] == f;
      }
      // The classifiers are the inner loop, so all of them are measured on the same split.
      for (size_t kind = 0; kind < table.size(); ++kind) {
        // A fold can be empty: 5 records in 10 folds leave at least 5 without any. Such a fold
        // adds no error and no time.
        if (held) {
          ClassifierWorkspace workspace;
          workspace.records = records.data();
          workspace.recordCount = result.recordCount;
          workspace.answerLists = &answerLists;
          workspace.tables = tables.get();
          workspace.progress = &progress;
          workspace.feedback = &feedback;
          const auto start = std::chrono::steady_clock::now();
          const std::unique_ptr<SurveyClassifier> classifier =
              MakeClassifier(table[kind], version, workspace);
          classifier->ResetIfStale();
          float error = 0.0f;
          // One stopped fold discards the rows of all classifiers, since means over differing
          // numbers of folds would not compare.
          if (!FoldError(*classifier, records, training, &error)) {
            result.stopped = true;
            result.rows.clear();
            return result;
          }
          result.rows[kind].errors.push_back(error);
          result.rows[kind].seconds +=
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // Counted for empty folds too, as they are part of the total; otherwise progress would not
        // reach its end.
        training.TrainingDone();
      }
    }
  }
  SummarizeCrossValidation(result.rows);
  return result;
}

void SummarizeCrossValidation(std::vector<CrossValidationRow>& rows) {
  for (CrossValidationRow& row : rows) {
    // A row without errors keeps its zeros, so the code below must tell it by its empty `errors`,
    // not by its mean.
    if (row.errors.empty()) continue;
    double sum = 0.0;
    for (const float error : row.errors) sum += error;
    const double n = static_cast<double>(row.errors.size());
    row.mean = sum / n;
    double squares = 0.0;
    for (const float error : row.errors) squares += (error - row.mean) * (error - row.mean);
    // A single error has no spread to estimate, and n - 1 would be 0. Errors of 10 and 20 have
    // mean 15 and squares 25 + 25 = 50, so sd is the root of 50 / 1, about 7.07.
    row.sd = row.errors.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
    row.min = *std::min_element(row.errors.begin(), row.errors.end());
    row.max = *std::max_element(row.errors.begin(), row.errors.end());
  }
  double best = INFINITY;
  for (const CrossValidationRow& row : rows) {
    // Unmeasured rows are left out, or their mean of 0 would win.
    if (!row.errors.empty()) best = std::min(best, row.mean);
  }
  // `best` is a copy of one of the means, so exact comparison marks that row and its ties. If
  // nothing was measured, no row is marked.
  for (CrossValidationRow& row : rows) row.best = !row.errors.empty() && row.mean == best;
}

std::string CrossValidationTitle(const CrossValidationResult& result) {
  const CrossValidationSettings& s = result.settings;
  if (result.stopped) return "Cross-validation stopped before it finished; its results were thrown away";
  return CFormat("Cross-validation of %d records: %d folds, stratified, %d %s, seed %u", result.recordCount,
                 s.folds, s.repeats, s.repeats == 1 ? "repeat" : "repeats", s.seed);
}

std::vector<std::vector<std::string>> CrossValidationCells(const CrossValidationResult& result,
                                                           TimeUnit timeUnit) {
  std::vector<std::vector<std::string>> cells = {
      {"Classifier", "Mean test error", "SD", "Min", "Max", "Time"}};
  for (const CrossValidationRow& row : result.rows) {
    // Without this the zeros of an unmeasured row would read as a perfect result.
    const bool measured = !row.errors.empty();
    cells.push_back({
        (row.best ? "* " : "") + row.name,
        measured ? Percent(row.mean) : "-",
        measured ? Percent(row.sd) : "-",
        measured ? Percent(row.min) : "-",
        measured ? Percent(row.max) : "-",
        TimeCell(row.seconds, timeUnit),
    });
  }
  return cells;
}

std::string CrossValidationText(const CrossValidationResult& result) {
  std::string text = CrossValidationTitle(result) + "\r\n";
  // After a stop the rows are gone, so the title, which says so, is the whole text.
  if (result.stopped) return text;
  for (const std::vector<std::string>& line : CrossValidationCells(result)) {
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : "\t") + line[c];
    text += "\r\n";
  }
  return text;
}
