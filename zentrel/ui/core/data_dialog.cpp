// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/data_dialog.h"

#include <sys/stat.h>

#include <algorithm>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/test_split.h"
#include "zentrel/data/test_split_reference.h"
#include "zentrel/tables/table_start.h"
#include "zentrel/ui/core/percent_field.h"

// Holds the state of the Data dialog and carries out its commands, showing results through the
// surface. The constructor sets up one workspace for all the classifiers; LendRecords puts the
// records into it, and OnInitDialog then fills the answer lists from the codebook. OnMakeTestData
// makes a new split, and both it and OnSetParameter forget the models trained before. Reports
// reach the output text through PrependReport, while boosting reports its progress through the
// three feedback methods at the end.
CDataDlg::CDataDlg(DialogSurface& surface, const LocalClock& clock, ClassifierVersion version,
                   const ClassifierTable& rows)
    : surface(surface),
      progress(surface),
      version(version),
      classifierTable(rows),
      randomPicker(clock),
      tables(MakeZeroed<ClassifierTables>()) {
  // The workspace points at the dialog's own members, so copying the dialog must stay ruled out.
  workspace.answerLists = &answerLists;
  workspace.tables = tables.get();
  workspace.progress = &progress;
  workspace.feedback = this;
  // Each classifier reads its parameters from the dialog's own rows.
  for (const ClassifierRow& row : classifierTable) {
    // Classifier i belongs to row i of the table; the same `kind` indexes both, so their order
    // must stay equal.
    classifiers.push_back(MakeClassifier(row, version, workspace));
  }
}

CDataDlg::~CDataDlg() = default;

void CDataDlg::LendRecords(SurveyRecord* table, int count) {
  recordTable = table;
  // A null table always gets the count 0, so loops up to recordCount never touch it.
  recordCount = table == nullptr ? 0 : count;
  // The workspace has its own pointer and count, which must change together with the dialog's.
  workspace.records = recordTable;
  workspace.recordCount = recordCount;
}

bool CDataDlg::OnInitDialog() {
  ShowMembers();
  ResetTree(tables->classificationTree, workspace.totalTreeNodes);
  // The records list has no rows yet: only the flags change here.
  MarkAllEnabled();

  Codebook codebook;
  const CodebookStatus status = ReadCodebook(codebook);
  if (status != CodebookStatus::Read) {
    surface.ShowMessageBox(CodebookErrorMessage(status, codebook.longLineNumber), BoxIcon::Error);
    return false;
  }
  // A codebook that could not be opened does not stop the dialog: the problem is noted and the
  // start goes on.
  if (codebook.openError != 0) NoteFileProblem(CODEBOOK_PATH, FileAccess::Read, codebook.openError);
  // A note of number bins that is not taken loses nothing: k nearest
  // neighbours reads the labels then, as in a folder without one.
  if (!codebook.numberBins.problem.empty()) {
    surface.ShowMessageBox(codebook.numberBins.problem, BoxIcon::Information);
  }
  // Has to come before the next line, which moves the answer lists out of the codebook.
  NoteNumberBins(codebook.answerLists, codebook.numberBins.counts);
  // Assigned into the member itself, so the workspace's pointer to it stays good.
  answerLists = std::move(codebook.answerLists);
  questionTexts = codebook.questionTexts;
  labelsUtf8 = codebook.utf8;
  struct stat note {};
  // Only a regular file counts as the note, not a folder of that name.
  surveyImported = stat(IMPORT_SOURCE_NOTE, &note) == 0 && S_ISREG(note.st_mode);

  // Without records the codebook is still loaded, but the two lists are not filled.
  if (recordTable == nullptr) return true;
  surface.ShowQuestions(questionTexts);
  surface.ShowRecords(recordCount);
  return true;
}

void CDataDlg::OnChooseClassifier(int kind) {
  // Stored even when the table has no such row; the commands check with ChosenKindExists before
  // they use it.
  classifierKind = kind;
  if (kind >= 0 && static_cast<size_t>(kind) < classifierTable.size() &&
      classifierTable[kind].onRequest) {
    rowsOnRequestHeld = false;
  }
}

bool CDataDlg::OnSetParameter(int kind, int index, int value) {
  if (kind < 0 || static_cast<size_t>(kind) >= classifierTable.size()) return false;
  ClassifierParameters& parameters = classifierTable[kind].parameters;
  if (index < 0 || static_cast<size_t>(index) >= parameters.size()) return false;
  ClassifierParameter& parameter = parameters[index];
  // A value out of bounds is not refused: with bounds 1 and 9, 20 is stored as 9 and the method
  // still returns true.
  parameter.value = std::clamp(value, parameter.least, parameter.most);
  // The model of the old value is of no use any more.
  classifiers[kind]->Forget();
  if (classifierTable[kind].onRequest) rowsOnRequestHeld = false;
  return true;
}

ClassifierTable CDataDlg::ComparedClassifiers() const {
  ClassifierTable rows;
  for (const ClassifierRow& row : classifierTable) {
    if (!rowsOnRequestHeld || !row.onRequest) rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> CDataDlg::OnGetChoices(int column, bool focusInQueryGrid,
                                                int selectionMark) const {
  std::vector<std::string> choices;
  if (!focusInQueryGrid || column != 1) return choices;
  choices.push_back("NA");
  // With no question selected, "NA" is the only choice.
  if (selectionMark < 0 || selectionMark >= ATTRIBUTE_COUNT) return choices;
  for (const std::string& answer : answerLists[selectionMark]) {
    if (answer != ZERO_NOT_USED) choices.push_back(answer);
  }
  return choices;
}

bool CDataDlg::QuestionShown(int k) const {
  // The range is tested first, so neither array is read outside its bounds.
  return k >= 0 && k < ATTRIBUTE_COUNT && !QuestionUnused(questionTexts[k], answerLists[k]);
}

bool CDataDlg::QueryAsks(int k) const { return QuestionShown(k) && (k != 0 || !surveyImported); }

std::string CDataDlg::RecordCellText(int row, int column) const {
  // The list may ask for any cell; one outside the table is shown empty.
  if (recordTable == nullptr || row < 0 || row >= recordCount || column < 0 ||
      column >= ATTRIBUTE_COUNT) {
    return "";
  }
  return CodeLabel(answerLists, column, recordTable[row].code[column]);
}

void CDataDlg::PrependReport(const std::string& report) {
  // The newest report stands first.
  outputText.insert(0, report);
  ShowMembers();
}

void CDataDlg::ShowMembers() { surface.ShowMembers(outputText, testPercent, counterText); }

void CDataDlg::MarkAllEnabled() {
  ::MarkAllEnabled(recordTable, recordCount);
  surface.ShowEnabledFlags(recordTable, recordCount);
}

int CDataDlg::HoldOutRecords(int percent) {
  const auto holdOut =
      version == ClassifierVersion::Fast ? ::HoldOutRecords : reference::HoldOutRecords;
  // The boxes are cleared all at once when the picks are done: a window
  // call per held-out record would cost more than the picking.
  const HoldOutResult result =
      holdOut(recordTable, recordCount, percent, randomPicker, [](int) {});
  // Runs even when the picking ran out, so the boxes show the records that were held out before
  // that.
  surface.ShowEnabledFlags(recordTable, recordCount);
  if (result.ranOut) surface.ShowMessageBox(NO_MORE_TEST_DATA_MESSAGE, BoxIcon::Error);
  return result.held;
}

void CDataDlg::OnMakeTestData() {
  // The training set changes even if the percent field turns out to be wrong, so the models go
  // first.
  for (const auto& classifier : classifiers) classifier->Forget();
  // Starts from a full training set; otherwise a second split would add to the records already
  // held out. After a wrong percent field every record stays a training record.
  MarkAllEnabled();
  if (!ParsePercentField(surface.PercentFieldText(), &testPercent)) {
    surface.ShowMessageBox(PERCENT_FIELD_MESSAGE, BoxIcon::Error);
    return;
  }
  const int held = HoldOutRecords(testPercent);
  PrependReport(TestSplitReport(held, testPercent, recordCount));
}

void CDataDlg::OnCompare() {
  lastComparison =
      CompareClassifiers(ComparedClassifiers(), recordTable, recordCount, answerLists, version);
}

void CDataDlg::TrainingStarted() {
  surface.SetProgressStep(1);
  // With a step of 1 over BOOSTING_TREES, each call of IterationStarting moves the bar by one
  // tree.
  surface.SetProgressRange(0, BOOSTING_TREES);
  surface.SetProgressPos(0);
}

void CDataDlg::IterationStarting(int c) {
  counterText = CFormat("%d", c);
  ShowMembers();
  surface.StepProgress();
}

void CDataDlg::TrainingAborted(int c, double error) {
  surface.ShowMessageBox(BoostingAbortMessage(c, error), BoxIcon::Information);
}
