// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's classifier commands: Classify and the two error runs.
#include <memory>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/query_reader.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/ui/core/data_dialog.h"

// Runs the chosen classifier on the query or on the lent records. OnClassify, ErrorPercent and
// PredictEveryRecord first reset the stale models, then make sure that classifierKind names a
// classifier, and ask for a stop before their result counts. Both error commands go through
// ReportError, which gets its figure from ErrorPercent; that run also leaves its matrix in
// lastConfusion.
bool CDataDlg::ChosenKindExists() const {
  return classifierKind >= 0 && static_cast<size_t>(classifierKind) < classifiers.size();
}

void CDataDlg::ResetStaleModels() {
  for (const auto& classifier : classifiers) classifier->ResetIfStale();
}

void CDataDlg::ReadQuery() {
  // Starts at 1 because code 0 is the class, which is not read from the query grid.
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    queryRecord.code[j] = QueryCode(surface.QueryAnswerText(j));
  }
  queryRead = true;
}

void CDataDlg::OnClassify() {
  ResetStaleModels();
  ReadQuery();
  if (!ChosenKindExists()) return;
  const ClassifyOutcome outcome = classifiers[classifierKind]->Classify(queryRecord);
  if (StopRequested()) return ReportStopped();
  // A negative row means there is no neighbour to mark.
  if (outcome.markedRow >= 0) surface.MarkNeighbour(outcome.markedRow);
  if (!outcome.report.empty()) PrependReport(outcome.report);
}

float CDataDlg::ErrorPercent(uint8_t wanted) {
  ResetStaleModels();
  if (!ChosenKindExists()) {
    // No classifier gives a class: every wanted record is misclassified.
    const ErrorPercentResult result = ::ErrorPercent(
        recordTable, recordCount, wanted, progress, [](const SurveyRecord&) { return -1; });
    surface.ShowMessageBox(HUNDRED_PERCENT_ERROR_MESSAGE, BoxIcon::None);
    // No matrix was built, so lastConfusion still holds the run before.
    return result.percent;
  }
  const std::unique_ptr<ErrorRunPredictor> run = classifiers[classifierKind]->StartErrorRun(wanted);
  // Checked before any record is predicted, since starting the run can already have been stopped.
  if (StopRequested()) return 100.0f;
  // Filled in a local, so a stopped run leaves lastConfusion as it was.
  ErrorRunConfusion confusion;
  confusion.measured = true;
  confusion.classifierName = TitleOf(classifierTable[classifierKind]);
  confusion.forTest = wanted == 0;
  confusion.predictableCodes = classifierTable[classifierKind].predictableCodes;
  confusion.matrix = ConfusionMatrix(ClassCount(answerLists));
  const ErrorPercentResult result =
      ::ErrorPercent(recordTable, recordCount, wanted, progress, [&](const SurveyRecord& record) {
        // The error count gets this value unchanged; only the matrix turns it into -1. With 10
        // predictable codes, a 12 is entered as -1 and a 9 as 9.
        const int predicted = run->Predict(record);
        // Beyond the classes it can predict lie the tree's markers, no class.
        confusion.matrix.Add(record.code[0],
                             predicted < confusion.predictableCodes ? predicted : -1);
        return predicted;
      });
  // Stopped: the run's matrix, texts and box belong to a run that did not end.
  if (result.stopped || StopRequested()) return 100.0f;
  lastConfusion = std::move(confusion);
  const std::string before = run->TextBeforeReport();
  // ReportError prepends its report after this, so this text ends up below it.
  if (!before.empty()) PrependReport(before);
  if (result.noneCorrect) surface.ShowMessageBox(HUNDRED_PERCENT_ERROR_MESSAGE, BoxIcon::None);
  return result.percent;
}

bool CDataDlg::PredictEveryRecord(std::vector<int>* predicted) {
  ResetStaleModels();
  // Every record starts as -1 and stays so if no classifier is chosen. After a stop the vector may
  // be partly filled, so it counts only when true is returned.
  predicted->assign(recordCount, -1);
  if (!ChosenKindExists()) return true;
  // Training records first, then test records, each with a run started for that set.
  for (const uint8_t wanted : {uint8_t{1}, uint8_t{0}}) {
    const std::unique_ptr<ErrorRunPredictor> run =
        classifiers[classifierKind]->StartErrorRun(wanted);
    if (StopRequested()) return false;
    for (int r = 0; r < recordCount; ++r) {
      if (recordTable[r].enabled == wanted) (*predicted)[r] = run->Predict(recordTable[r]);
    }
  }
  return !StopRequested();
}

void CDataDlg::ReportStopped() { PrependReport(RunStoppedReport()); }

void CDataDlg::ReportError(bool forTest) {
  const float percent = ErrorPercent(forTest ? 0 : 1);
  // A stopped run returns 100, which must not be reported as an error rate.
  if (StopRequested()) return ReportStopped();
  // ErrorPercent has already shown its box, and there is no row to take a format from.
  if (!ChosenKindExists()) return;
  const ClassifierRow& row = classifierTable[classifierKind];
  // Kept in a local so that the pointer from c_str stays valid during ErrorReport.
  const std::string format =
      FormatWithTitle(row, forTest ? row.testErrorFormat : row.trainingErrorFormat);
  PrependReport(ErrorReport(format.c_str(), percent));
}

void CDataDlg::OnCalculateTestError() { ReportError(true); }

void CDataDlg::OnCalculateTrainingError() { ReportError(false); }
