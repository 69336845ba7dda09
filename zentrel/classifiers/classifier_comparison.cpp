// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classifier_comparison.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "shared/c_format.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/training_progress.h"

namespace {

// False when the progress asked the run to stop.
bool ErrorOf(SurveyClassifier& classifier, const SurveyRecord* records, int recordCount,
             uint8_t wanted, ProgressBar& progress, float* percent) {
  const std::unique_ptr<ErrorRunPredictor> run = classifier.StartErrorRun(wanted);
  // A stop asked for by the time StartErrorRun returns ends the run before any record is
  // predicted, and *percent keeps its old value.
  if (progress.StopRequested()) return false;
  const ErrorPercentResult result =
      ErrorPercent(records, recordCount, wanted, progress,
                   [&](const SurveyRecord& record) { return run->Predict(record); });
  *percent = result.percent;
  // The request may come in after ErrorPercent last asked, so it is looked at once more. *percent
  // is written by now either way; a caller must ignore it when this returns false.
  return !result.stopped && !progress.StopRequested();
}

// `trainings` (when not null) is told each classifier's end.
std::vector<ComparisonRow> CompareWith(const ClassifierTable& table, const SurveyRecord* records,
                                       int recordCount, const AnswerLists& answerLists,
                                       ProgressBar& progress, BoostingFeedback& feedback,
                                       TrainingProgress* trainings, bool* stopped,
                                       ClassifierVersion version) {
  *stopped = false;
  // One set of tables, zeroed here, serves the classifiers of the loop in turn. It holds arrays
  // sized by MAX_RECORDS, so it is kept on the heap.
  const auto tables = std::make_unique<ClassifierTables>();
  int training = 0;
  // A record whose enabled byte is neither 0 nor 1 counts in neither sum, so the two need not add
  // up to recordCount.
  for (int r = 0; r < recordCount; ++r) training += records[r].enabled == 1;
  int test = 0;
  for (int r = 0; r < recordCount; ++r) test += records[r].enabled == 0;

  std::vector<ComparisonRow> rows;
  for (const ClassifierRow& row : table) {
    ClassifierWorkspace workspace;
    workspace.records = records;
    workspace.recordCount = recordCount;
    workspace.answerLists = &answerLists;
    workspace.tables = tables.get();
    workspace.progress = &progress;
    workspace.feedback = &feedback;
    // The clock runs from before the classifier is made until both error runs are over, so that
    // training put off until the first prediction is timed too.
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<SurveyClassifier> classifier = MakeClassifier(row, version, workspace);
    classifier->ResetIfStale();
    ComparisonRow figures;
    figures.name = TitleOf(row);
    figures.hasTraining = training > 0;
    figures.hasTest = test > 0;
    // The training records (1) come first, and a stop there skips the test records (0). A stop in
    // either throws away the rows gathered so far, so the caller gets a full table or none.
    if (!ErrorOf(*classifier, records, recordCount, 1, progress, &figures.trainingError) ||
        !ErrorOf(*classifier, records, recordCount, 0, progress, &figures.testError)) {
      *stopped = true;
      return {};
    }
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rows.push_back(figures);
    // Told after both error runs, so that a classifier cut short by a stop is not counted as
    // finished.
    if (trainings != nullptr) trainings->TrainingDone();
  }
  // Without test records the test errors mean nothing, so no row is marked.
  if (test > 0 && !rows.empty()) {
    const float best = std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                         return a.testError < b.testError;
                       })->testError;
    // `best` is a copy of one of the rows' own values, so exact comparison finds that row and its
    // ties: test errors 12.5, 10 and 10 mark the last two.
    for (ComparisonRow& row : rows) row.best = row.testError == best;
  }
  return rows;
}

}  // namespace

std::vector<ComparisonRow> CompareClassifiers(const ClassifierTable& table,
                                              const SurveyRecord* records, int recordCount,
                                              const AnswerLists& answerLists,
                                              ClassifierVersion version) {
  SilentProgress progress;
  SilentFeedback feedback;
  bool stopped = false;
  return CompareWith(table, records, recordCount, answerLists, progress, feedback, nullptr,
                     &stopped, version);
}

std::vector<ComparisonRow> CompareClassifiers(const ClassifierTable& table,
                                              const SurveyRecord* records, int recordCount,
                                              const AnswerLists& answerLists,
                                              CrossValidationWatcher& watcher, bool* stopped,
                                              ClassifierVersion version) {
  // Both adapters below work on this one count, so it is declared first and destroyed last.
  TrainingProgress training(watcher, static_cast<int>(table.size()));
  WatcherProgress progress(training);
  WatcherFeedback feedback(training);
  return CompareWith(table, records, recordCount, answerLists, progress, feedback, &training,
                     stopped, version);
}

std::vector<std::vector<std::string>> ComparisonCells(const std::vector<ComparisonRow>& rows,
                                                      TimeUnit timeUnit) {
  std::vector<std::vector<std::string>> cells = {
      {"Classifier", "Training error", "Test error", "Time"}};
  for (const ComparisonRow& row : rows) {
    cells.push_back({
        (row.best ? "* " : "") + row.name,
        row.hasTraining ? CFormat("%.3f %%", static_cast<double>(row.trainingError)) : "-",
        row.hasTest ? CFormat("%.3f %%", static_cast<double>(row.testError)) : "-",
        TimeCell(row.seconds, timeUnit),
    });
  }
  return cells;
}

std::string ComparisonText(const std::vector<ComparisonRow>& rows) {
  std::string text;
  for (const std::vector<std::string>& line : ComparisonCells(rows)) {
    // The tab goes in front of each cell but the first, so no line gets a trailing one. With no
    // rows, as after a stop, the text is the header line alone.
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : "\t") + line[c];
    text += "\r\n";
  }
  return text;
}
