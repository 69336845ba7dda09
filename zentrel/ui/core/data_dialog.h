#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/ui/core/surface_progress.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/ui/core/dialog_algorithms.h"
#include "zentrel/ui/core/dialog_surface.h"

// The Data dialog without its window: its members, its commands and the
// texts its lists show. It reaches the screen only through its surface.
class CDataDlg : private BoostingFeedback {
 public:
  CDataDlg(DialogSurface& surface, const LocalClock& clock);
  ~CDataDlg() override;
  CDataDlg(const CDataDlg&) = delete;
  CDataDlg& operator=(const CDataDlg&) = delete;

  // Empties the tree, enables every record, reads the codebook and shows
  // the questions and the records. Returns false after a codebook format
  // error, whose box has been shown; the program then ends with status -1.
  bool OnInitDialog();

  void OnMakeTestData();
  void OnClassify();
  void OnCalculateTestError();
  void OnCalculateTrainingError();
  void OnOneNeighbour() { classifierKind = 0; }
  void OnClassificationTree() { classifierKind = 1; }
  void OnBoosting() { classifierKind = 2; }

  // The drop-down choices of a query grid cell: "NA", then the answers of
  // the question in row `selectionMark` (-1: none) except placeholders.
  // Empty unless the request comes from the query grid's answer column.
  std::vector<std::string> OnGetChoices(int column, bool focusInQueryGrid,
                                        int selectionMark) const;

  // The text of a records list cell: the label of the record's code.
  std::string RecordCellText(int row, int column) const;

  // Puts a report on top of the output text and refreshes the controls.
  void PrependReport(const std::string& report);

  void MarkAllEnabled();
  // Holds out `percent` of the records; returns how many (0 on failure).
  int HoldOutRecords(int percent);
  // Misclassified share of the test (0) or training (1) records.
  float ErrorPercent(uint8_t wanted);
  // The class the chosen classifier gives each record, as the error runs
  // give it (-1: none), trained on the training records; adds no report.
  std::vector<int> PredictEveryRecord();

  uint8_t treeReady = 0;
  uint8_t boostingReady = 0;
  // 0 one-neighbour, 1 classification tree, 2 boosting.
  int32_t classifierKind = 0;
  int32_t totalTreeNodes = 0;
  SurveyRecord queryRecord{};
  CRandomPicker randomPicker;
  AnswerLists answerLists;
  // Set by the caller before OnInitDialog: the records it lends the dialog
  // (a null table only with a count of 0).
  int32_t recordCount = 0;
  SurveyRecord* recordTable = nullptr;
  std::string outputText;
  uint8_t testPercent = 50;
  std::string counterText;
  // The algorithms the commands run; tests may set the reference ones
  // before OnInitDialog. Not owned; must outlive the dialog.
  const DialogAlgorithms* algorithms = &FastAlgorithms();

 private:
  struct ErrorRun;

  void TrainingStarted() override;
  void IterationStarting(int c) override;
  void TrainingAborted(int c, double error) override;

  void ShowMembers();
  TreeTrainingSet TrainingSet() const;
  // Resets the models whose ready flag is clear, so a model once built for
  // this training set is kept.
  void ResetStaleModels();
  // Grows the single tree with every weight 1.0.
  void GrowSingleTree();
  uint8_t PredictByBoosting(const SurveyRecord& record);
  int PredictForErrorRun(const SurveyRecord& record, ErrorRun& run);
  void ClassifyByNearestNeighbour();
  void ClassifyByTree();
  void ReadQuery();

  DialogSurface& surface;
  SurfaceProgress progress;
  // Large fixed tables, allocated once with the dialog.
  std::unique_ptr<ClassifierTables> tables;
};
