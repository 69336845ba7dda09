// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/cross_validation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "shared/c_format.h"
#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/data/stratified_folds.h"

namespace {

// The classifiers' own steps ask the watcher whether to stop, so a long
// training ends at its next step.
class WatcherProgress final : public ProgressBar {
 public:
  explicit WatcherProgress(CrossValidationWatcher& watcher) : watcher(watcher) {}
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
  bool StopRequested() override { return watcher.StopRequested(); }

 private:
  CrossValidationWatcher& watcher;
};

// How many records are classified between two looks at the stop request.
constexpr int kRecordsBetweenStopChecks = 4096;

// The misclassified share of the test records (enabled 0), as ErrorPercent
// measures it; false when stopped.
bool FoldError(SurveyClassifier& classifier, const std::vector<SurveyRecord>& records,
               CrossValidationWatcher& watcher, float* error) {
  const std::unique_ptr<ErrorRunPredictor> run = classifier.StartErrorRun(0);
  if (watcher.StopRequested()) return false;
  int total = 0;
  int correct = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    if (r % kRecordsBetweenStopChecks == 0 && watcher.StopRequested()) return false;
    const SurveyRecord& record = records[r];
    if (record.enabled != 0) continue;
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
  for (const ClassifierRow& row : table) result.rows.push_back({row.name});
  const std::vector<std::vector<int>> folds =
      CrossValidationFolds(records.data(), result.recordCount, settings);

  WatcherProgress progress(watcher);
  SilentFeedback feedback;
  const auto tables = std::make_unique<ClassifierTables>();
  const int total = settings.repeats * settings.folds * static_cast<int>(table.size());
  int done = 0;
  for (const std::vector<int>& fold : folds) {
    for (int f = 0; f < settings.folds; ++f) {
      bool held = false;
      for (size_t r = 0; r < records.size(); ++r) {
        records[r].enabled = fold[r] == f ? 0 : 1;
        held = held || fold[r] == f;
      }
      for (size_t kind = 0; kind < table.size(); ++kind) {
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
              FactoryOf(table[kind], version)(workspace);
          classifier->ResetIfStale();
          float error = 0.0f;
          if (!FoldError(*classifier, records, watcher, &error)) {
            result.stopped = true;
            result.rows.clear();
            return result;
          }
          result.rows[kind].errors.push_back(error);
          result.rows[kind].seconds +=
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        watcher.Progress(++done, total);
      }
    }
  }
  SummarizeCrossValidation(result.rows);
  return result;
}

void SummarizeCrossValidation(std::vector<CrossValidationRow>& rows) {
  for (CrossValidationRow& row : rows) {
    if (row.errors.empty()) continue;
    double sum = 0.0;
    for (const float error : row.errors) sum += error;
    const double n = static_cast<double>(row.errors.size());
    row.mean = sum / n;
    double squares = 0.0;
    for (const float error : row.errors) squares += (error - row.mean) * (error - row.mean);
    row.sd = row.errors.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
    row.min = *std::min_element(row.errors.begin(), row.errors.end());
    row.max = *std::max_element(row.errors.begin(), row.errors.end());
  }
  double best = INFINITY;
  for (const CrossValidationRow& row : rows) {
    if (!row.errors.empty()) best = std::min(best, row.mean);
  }
  for (CrossValidationRow& row : rows) row.best = !row.errors.empty() && row.mean == best;
}

std::string CrossValidationTitle(const CrossValidationResult& result) {
  const CrossValidationSettings& s = result.settings;
  if (result.stopped) return "Cross-validation stopped before it finished; its results were thrown away";
  return CFormat("Cross-validation of %d records: %d folds, stratified, %d %s, seed %u", result.recordCount,
                 s.folds, s.repeats, s.repeats == 1 ? "repeat" : "repeats", s.seed);
}

std::vector<std::vector<std::string>> CrossValidationCells(const CrossValidationResult& result) {
  std::vector<std::vector<std::string>> cells = {
      {"Classifier", "Mean test error", "SD", "Min", "Max", "Time"}};
  for (const CrossValidationRow& row : result.rows) {
    const bool measured = !row.errors.empty();
    cells.push_back({
        (row.best ? "* " : "") + row.name,
        measured ? Percent(row.mean) : "-",
        measured ? Percent(row.sd) : "-",
        measured ? Percent(row.min) : "-",
        measured ? Percent(row.max) : "-",
        CFormat("%.3f s", row.seconds),
    });
  }
  return cells;
}

std::string CrossValidationText(const CrossValidationResult& result) {
  std::string text = CrossValidationTitle(result) + "\r\n";
  if (result.stopped) return text;
  for (const std::vector<std::string>& line : CrossValidationCells(result)) {
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : "\t") + line[c];
    text += "\r\n";
  }
  return text;
}
