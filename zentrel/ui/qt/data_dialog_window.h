// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/qt/run_input_gate.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_surface.h"
#include "zentrel/ui/qt/dialog_units.h"
#include "zentrel/ui/qt/grid_owner.h"
#include "zentrel/ui/qt/progress_painter.h"

class CCompareRunBar;
class CCrossValidatePanel;
class CGridListCtrl;
class CRecordsModel;
class CTableWindow;
class CTreeViewWindow;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QAbstractButton;
class QRadioButton;
class QSpinBox;
class QScrollArea;
class QTableView;

// The Data dialog's window: dialog resource 130 laid out in dialog units,
// with the core CDataDlg behind it. The window is the core's surface and
// the query grid's owner; everything the dialog does is the core's.
// Single-threaded: every call comes on the thread that runs the window.
class CDataDlgWindow final : public QDialog, public DialogSurface, public CGridOwner {
  Q_OBJECT

 public:
  // The clock must outlive the window (the random picker reads it). The
  // dialog keeps a copy of the classifier table, whose every row with a
  // radio button of the template or on request the window offers.
  explicit CDataDlgWindow(const LocalClock& clock, QWidget* parent = nullptr,
                          const ClassifierTable& classifiers = AllSurveyClassifiers());
  ~CDataDlgWindow() override;

  // Lends the dialog the records (they must outlive it) and initialises
  // it. False after a codebook format error, whose box has been shown.
  bool Initialise(SurveyRecord* recordTable, int recordCount);
  // Initialises and runs the dialog modally. Returns the process's exit
  // status: 0 when Exit, Esc or the close box ended it, 255 after a
  // codebook format error.
  int RunModal(SurveyRecord* recordTable, int recordCount);

  CDataDlg& Core() { return core; }
  // The radio button that chooses row `kind` of the classifier table, null
  // for a row without one.
  QAbstractButton* ChoiceButton(int kind) const;
  // The spin boxes of row `kind`'s parameters, in the row's order, on the
  // panel that the Parameters button opens while the row is chosen.
  const std::vector<QSpinBox*>& ParameterBoxes(int kind) const;
  // The button beside Exit that names the chosen row's parameters and
  // opens their panel; hidden for a row without parameters.
  QAbstractButton* ParametersButton() const;
  void OpenParameters();
  QWidget* Control(int id) const;
  CGridListCtrl* QueryGrid() const { return queryGrid; }
  QTableView* RecordList() const { return recordList; }
  CRecordsModel* RecordsModel() const { return recordsModel; }
  QPlainTextEdit* OutputField() const { return outputField; }
  // The row last painted with the neighbour's mark, -1 before any.
  int MarkedRow() const { return markedRow; }
  const DialogUnits& Units() const { return units; }

  // DialogSurface
  void SetProgressStep(int step) override;
  void SetProgressRange(int lower, int upper) override;
  void SetProgressPos(int pos) override;
  void StepProgress() override;
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) override;
  void ShowRecords(int rowCount) override;
  void ShowEnabledFlags(const SurveyRecord* records, int recordCount) override;
  void MarkNeighbour(int row) override;
  void ShowMembers(const std::string& outputText, uint8_t testPercent,
                   const std::string& counterText) override;
  std::string PercentFieldText() const override;
  std::string QueryAnswerText(int row) const override;
  void ShowMessageBox(const std::string& text, BoxIcon icon) override;
  void ShowSearchProgress(int done, int total) override;
  bool StopRequested() override;

  // The control that stops a run, shown only while one goes on.
  QPushButton* StopButton() const { return stopButton; }
  // For tests: `hook` (empty: none) is called at every step of a run's
  // progress bar, once the step is shown, with the run's steps so far (1 for
  // its first), so that a test presses Esc or Stop, or covers the window, at
  // the same point of a run however fast the machine is.
  void OnRunStep(std::function<void(int step)> hook) { runStepHook = std::move(hook); }

  // The views of what the classifiers learned (data_dialog_views.cpp):
  // each opens its window, or brings it up, and the open ones follow every
  // command.
  void OnTreeView();
  void OnConfusionMatrix();
  void OnCompareAll();
  // Asks where, then writes the chosen classifier's predictions of every
  // record there, as zentrel-batch predictions does.
  void OnSavePredictions();
  // Null until first opened.
  CTreeViewWindow* TreeView() const { return treeView; }
  CTableWindow* ConfusionView() const { return confusionView; }
  CTableWindow* ComparisonView() const { return comparisonView; }
  // The Compare All window's Cross-validate part, made with that window.
  CCrossValidatePanel* CrossValidatePanel() const { return crossValidatePanel; }
  // The Compare All window's progress and Stop, made with that window.
  CCompareRunBar* CompareRunBar() const { return compareRunBar; }

  bool eventFilter(QObject* watched, QEvent* event) override;

  // CGridOwner
  void OnGridGetChoices(int column, QStringList& choices) override;
  void OnGridCellChanged(int gridId, const CellEditRecord& record) override;

 private:
  // Exit and Enter: the program ends with status 0; nothing is saved.
  void OnOK();
  // The controls' parent, in a scroll area that shows all of it where the
  // screen is large enough.
  void CreatePage();
  void CreateControls();
  QWidget* CreateControl(const struct DialogControl& control);
  void SetUpRecordList();
  void SetUpQueryGrid();
  void ConnectCommands();
  // Runs a command of the core with the run's input gate open: the window
  // repaints, input waits, Esc or the Stop button stop the run.
  void RunCommand(void (CDataDlg::*command)());
  void SetTabOrder();
  void SetToolTips();
  void CreateViewControls();
  // The classifier choice beyond the template (classifier_choice.cpp).
  void CreateClassifierChoice();
  void ShowParametersOf(int kind);
  // The Parameters button's text: the values as the reports name them.
  void NameParametersOf(int kind);
  void RefreshViews();
  void ShowOutput(const std::string& outputText);
  // Hides the query grid's rows and the records list's columns the
  // survey's table has no answers for.
  void ShowOnlyWhatTheTableHas();
  bool FocusInQueryGrid() const;

  const LocalClock& clock;
  const QFont dialogFont;
  const DialogUnits units;
  CDataDlg core;
  QWidget* page = nullptr;
  QScrollArea* scrollArea = nullptr;
  std::map<int, QWidget*> controls;
  CGridListCtrl* queryGrid = nullptr;
  QTableView* recordList = nullptr;
  CRecordsModel* recordsModel = nullptr;
  QPlainTextEdit* outputField = nullptr;
  QLineEdit* percentField = nullptr;
  QLabel* counterLabel = nullptr;
  QProgressBar* progressBar = nullptr;
  std::unique_ptr<ProgressPainter> progress;
  QPushButton* stopButton = nullptr;
  std::unique_ptr<RunInputGate> runGate;
  std::function<void(int)> runStepHook;
  int runSteps = 0;
  // What the output field shows, to put a new report in front of it
  // without setting the whole text again.
  std::string shownOutput;
  bool outputRefreshPosted = false;
  int markedRow = -1;
  CTreeViewWindow* treeView = nullptr;
  CTableWindow* confusionView = nullptr;
  CTableWindow* comparisonView = nullptr;
  CCrossValidatePanel* crossValidatePanel = nullptr;
  CCompareRunBar* compareRunBar = nullptr;
  // Shows the last comparison in the Compare All window.
  void ShowComparison();
  // By row of the classifier table.
  std::vector<QAbstractButton*> rowButtons;
  std::vector<std::vector<QSpinBox*>> parameterBoxes;
  std::vector<QDialog*> parameterPanels;
  QPushButton* parametersButton = nullptr;
};
