// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "shared/zeroed_block.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classifier_comparison.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/confusion_matrix.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/ui/core/dialog_surface.h"
#include "zentrel/ui/core/surface_progress.h"

// The Data dialog without its window: its state, its commands and the
// texts its lists show. It reaches the screen only through its surface,
// and runs the classifiers of its table, which tests may extend.
class CDataDlg : private BoostingFeedback {
 public:
  // The surface and the clock (the random picker reads it) must outlive
  // the dialog, which keeps a copy of the table. `version` picks the fast algorithms the programs
  // run or the literal ones the tests hold them against.
  CDataDlg(DialogSurface& surface, const LocalClock& clock,
           ClassifierVersion version = ClassifierVersion::Fast,
           const ClassifierTable& classifierTable = SurveyClassifiers());
  ~CDataDlg() override;
  CDataDlg(const CDataDlg&) = delete;
  CDataDlg& operator=(const CDataDlg&) = delete;

  // Lends the dialog the records before OnInitDialog: the view owns the
  // table, which must outlive the dialog (a null table only with a count
  // of 0). The dialog and its classifiers change only the enabled bytes.
  void LendRecords(SurveyRecord* recordTable, int recordCount);

  // Empties the tree, enables every record, reads the codebook and shows
  // the questions and the records. Returns false after a codebook format
  // error, whose box has been shown; the program then ends with status -1.
  bool OnInitDialog();

  void OnMakeTestData();
  void OnClassify();
  void OnCalculateTestError();
  void OnCalculateTrainingError();
  // The radio button of the classifier in row `kind` of the table.
  void OnChooseClassifier(int kind);
  // The window's control of parameter `index` of row `kind`: the value,
  // held to the parameter's bounds, is what the row's classifier trains
  // with from then on. False for a row or parameter the table lacks.
  bool OnSetParameter(int kind, int index, int value);
  // The window shows every row of the table, and compares the rows on
  // request only once one of them has been chosen or set: until then
  // Compare All and cross-validation list what they always did.
  void HoldBackRowsOnRequest() { rowsOnRequestHeld = true; }
  // Every classifier of the table on the current split, on tables of its
  // own: the output text and the dialog's models stay as they are.
  void OnCompare();

  // The drop-down choices of a query grid cell: "NA", then the answers of
  // the question in row `selectionMark` (-1: none) except placeholders.
  // Empty unless the request comes from the query grid's answer column.
  std::vector<std::string> OnGetChoices(int column, bool focusInQueryGrid,
                                        int selectionMark) const;

  // Whether the records list shows question k: every question but those
  // the import of a table had no column for.
  bool QuestionShown(int k) const;
  // Whether the query grid asks question k: a shown one, and the class
  // only where the survey is not the window program's import of a table,
  // whose class Classify predicts rather than reads.
  bool QueryAsks(int k) const;

  // The text of a records list cell: the label of the record's code.
  std::string RecordCellText(int row, int column) const;

  // Misclassified share of the test (0) or training (1) records; after a
  // stop request 100, and StopRequested() tells so.
  float ErrorPercent(uint8_t wanted);
  // The class the chosen classifier gives each record into *predicted, as
  // the error runs give it (-1: none), trained on the training records;
  // adds no report. False, with nothing given, after a stop request.
  bool PredictEveryRecord(std::vector<int>* predicted);
  // The user asked the command that runs to stop (the surface's request).
  bool StopRequested() override { return surface.StopRequested(); }

  const std::string& OutputText() const { return outputText; }
  const std::string& CounterText() const { return counterText; }
  uint8_t TestPercent() const { return testPercent; }
  const SurveyRecord& QueryRecord() const { return queryRecord; }
  // Whether a Classify has read the query yet.
  bool HasQuery() const { return queryRead; }
  const AnswerLists& Answers() const { return answerLists; }
  // The codebook's texts, and so every label and report, are UTF-8 rather
  // than single bytes.
  bool LabelsInUtf8() const { return labelsUtf8; }
  const std::array<std::string, ATTRIBUTE_COUNT>& QuestionTexts() const { return questionTexts; }
  const SurveyRecord* Records() const { return recordTable; }
  int RecordCount() const { return recordCount; }
  int TotalTreeNodes() const { return workspace.totalTreeNodes; }
  int ClassifierKind() const { return classifierKind; }
  const ClassifierTable& Classifiers() const { return classifierTable; }
  ClassifierVersion Version() const { return version; }
  // The rows Compare All and cross-validation run: every row, but those on
  // request while they are held back.
  ClassifierTable ComparedClassifiers() const;
  // `kind` must be a row of the table.
  const SurveyClassifier& Classifier(int kind) const { return *classifiers[kind]; }
  // Of the last Calculate Test Error or Calculate Training Error.
  const ErrorRunConfusion& LastConfusion() const { return lastConfusion; }
  // Of the last OnCompare; empty before it.
  const std::vector<ComparisonRow>& LastComparison() const { return lastComparison; }
  // A comparison made elsewhere (on a copy of the records, on another
  // thread) as the last one.
  void SetLastComparison(std::vector<ComparisonRow> rows) { lastComparison = std::move(rows); }

 private:
  void TrainingStarted() override;
  void IterationStarting(int c) override;
  void TrainingAborted(int c, double error) override;

  // Ends a stopped command: its report says so.
  void ReportStopped();
  bool ChosenKindExists() const;
  void ShowMembers();
  // Puts a report on top of the output text and refreshes the controls.
  void PrependReport(const std::string& report);
  void MarkAllEnabled();
  // Holds out `percent` of the records; returns how many (0 on failure).
  int HoldOutRecords(int percent);
  // Resets the models that are not ready, so a model once built for this
  // training set is kept.
  void ResetStaleModels();
  void ReadQuery();
  void ReportError(bool forTest);

  DialogSurface& surface;
  SurfaceProgress progress;
  const ClassifierVersion version;
  // The dialog's own copy: the window's parameter controls change it.
  ClassifierTable classifierTable;
  bool rowsOnRequestHeld = false;
  // 0 one-neighbour, 1 classification tree, 2 boosting: a row of the table.
  int32_t classifierKind = 0;
  SurveyRecord queryRecord{};
  bool queryRead = false;
  CRandomPicker randomPicker;
  AnswerLists answerLists;
  std::array<std::string, ATTRIBUTE_COUNT> questionTexts;
  // The working folder holds the note of a table's import.
  bool surveyImported = false;
  bool labelsUtf8 = false;
  int32_t recordCount = 0;
  SurveyRecord* recordTable = nullptr;
  std::string outputText;
  uint8_t testPercent = 50;
  std::string counterText;
  // Large fixed tables, allocated once with the dialog.
  ZeroedPtr<ClassifierTables> tables;
  ClassifierWorkspace workspace;
  // One per row of the table, on the workspace.
  std::vector<std::unique_ptr<SurveyClassifier>> classifiers;
  ErrorRunConfusion lastConfusion;
  std::vector<ComparisonRow> lastComparison;
};
