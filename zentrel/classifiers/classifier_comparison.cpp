// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classifier_comparison.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "shared/c_format.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/silent_feedback.h"

namespace {

float ErrorOf(SurveyClassifier& classifier, const SurveyRecord* records, int recordCount,
              uint8_t wanted, ProgressBar& progress) {
  const std::unique_ptr<ErrorRunPredictor> run = classifier.StartErrorRun(wanted);
  return ErrorPercent(records, recordCount, wanted, progress,
                      [&](const SurveyRecord& record) { return run->Predict(record); })
      .percent;
}

}  // namespace

std::vector<ComparisonRow> CompareClassifiers(const ClassifierTable& table,
                                              const SurveyRecord* records, int recordCount,
                                              const AnswerLists& answerLists,
                                              ClassifierVersion version) {
  SilentProgress progress;
  SilentFeedback feedback;
  const auto tables = std::make_unique<ClassifierTables>();
  int training = 0;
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
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<SurveyClassifier> classifier = MakeClassifier(row, version, workspace);
    classifier->ResetIfStale();
    ComparisonRow figures;
    figures.name = TitleOf(row);
    figures.hasTraining = training > 0;
    figures.hasTest = test > 0;
    figures.trainingError = ErrorOf(*classifier, records, recordCount, 1, progress);
    figures.testError = ErrorOf(*classifier, records, recordCount, 0, progress);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rows.push_back(figures);
  }
  if (test > 0 && !rows.empty()) {
    const float best = std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                         return a.testError < b.testError;
                       })->testError;
    for (ComparisonRow& row : rows) row.best = row.testError == best;
  }
  return rows;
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
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : "\t") + line[c];
    text += "\r\n";
  }
  return text;
}
