// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/cross_validation_reference.h"

#include <cmath>
#include <memory>

#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/silent_feedback.h"

namespace reference {

// Measures each classifier anew on every part of every repeat and condenses the errors into one
// row of figures. fold[r] names the part that holds record r out, so each list in folds needs an
// entry for every record. Errors are listed by repeat, then by part, and the mean, spread and
// range come from that list. The best mark waits for the last row, since it compares the means of
// all.
std::vector<CrossValidationRow> CrossValidate(const ClassifierTable& table,
                                              const std::vector<SurveyRecord>& records,
                                              const AnswerLists& answerLists,
                                              const std::vector<std::vector<int>>& folds,
                                              int foldCount, ClassifierVersion version) {
  std::vector<CrossValidationRow> rows;
  for (const ClassifierRow& row : table) {
    CrossValidationRow figures;
    figures.name = row.name;
    for (const std::vector<int>& fold : folds) {
      for (int f = 0; f < foldCount; ++f) {
        std::vector<SurveyRecord> split = records;
        int held = 0;
        for (size_t r = 0; r < split.size(); ++r) {
          split[r].enabled = fold[r] == f ? 0 : 1;
          held += fold[r] == f;
        }
        // ErrorPercent gives 100 when no record is wanted; counted as an error, that would spoil
        // the mean.
        if (held == 0) continue;
        SilentProgress progress;
        SilentFeedback feedback;
        const auto tables = std::make_unique<ClassifierTables>();
        ClassifierWorkspace workspace;
        workspace.records = split.data();
        workspace.recordCount = static_cast<int>(split.size());
        workspace.answerLists = &answerLists;
        // The workspace holds plain pointers to locals of this pass, which are declared before the
        // classifier and so outlive it.
        workspace.tables = tables.get();
        workspace.progress = &progress;
        workspace.feedback = &feedback;
        const std::unique_ptr<SurveyClassifier> classifier = MakeClassifier(row, version, workspace);
        classifier->ResetIfStale();
        const std::unique_ptr<ErrorRunPredictor> run = classifier->StartErrorRun(0);
        figures.errors.push_back(
            ErrorPercent(split.data(), workspace.recordCount, 0, progress,
                         [&](const SurveyRecord& record) { return run->Predict(record); })
                .percent);
      }
    }
    double sum = 0.0;
    double least = 100.0;
    double most = 0.0;
    for (const float error : figures.errors) {
      sum += error;
      least = std::fmin(least, error);
      most = std::fmax(most, error);
    }
    const double n = static_cast<double>(figures.errors.size());
    if (n > 0) {
      figures.mean = sum / n;
      double squares = 0.0;
      for (const float error : figures.errors) squares += (error - figures.mean) * (error - figures.mean);
      // Errors of 20 and 30 have mean 25 and squares 50, so with n - 1 = 1 the sd is about 7.07. A
      // single error would divide by zero and gets 0.
      figures.sd = n > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
      figures.min = least;
      figures.max = most;
    }
    rows.push_back(figures);
  }
  double best = 1000.0;
  for (const CrossValidationRow& row : rows) {
    if (!row.errors.empty() && row.mean < best) best = row.mean;
  }
  // Exact equality works because best is a copy of one of these means; tied classifiers are all
  // marked.
  for (CrossValidationRow& row : rows) row.best = !row.errors.empty() && row.mean == best;
  return rows;
}

}  // namespace reference
