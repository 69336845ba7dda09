// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's views beyond its template: the tree view, the
// confusion matrix and the comparison of the classifiers.
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <set>

#include "zentrel/classifiers/class_scores.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/cross_validate_panel.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/tree_view_window.h"

namespace {

// A view opens beside the dialog, right of it where the screen has room,
// so that both can be seen; the user's later moves are kept.
void PlaceBeside(QWidget& view, const QWidget& dialog) {
  const QRect frame = dialog.frameGeometry();
  QPoint place = frame.topRight() + QPoint(8, 0);
  if (const QScreen* screen = dialog.screen()) {
    const QRect room = screen->availableGeometry();
    if (place.x() + view.width() > room.right()) {
      place.setX(std::max(room.left(), room.right() - view.width()));
    }
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - view.height())));
  }
  view.move(place);
}

}  // namespace

void CDataDlgWindow::CreateViewControls() {
  for (const ViewControl& control : DATA_DIALOG_VIEW_CONTROLS) {
    auto* button = new QPushButton(QString::fromLatin1(control.text), page);
    button->setGeometry(units.ToPixels(control.x, control.y, control.width, control.height));
    // Enter stays with Exit, the dialog's default button.
    button->setAutoDefault(false);
    controls[control.id] = button;
    void (CDataDlgWindow::*open)() = control.id == IDC_TREE_VIEW   ? &CDataDlgWindow::OnTreeView
                                     : control.id == IDC_CONFUSION ? &CDataDlgWindow::OnConfusionMatrix
                                                                   : &CDataDlgWindow::OnCompareAll;
    connect(button, &QPushButton::clicked, this, open);
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(control.shortcut)), this);
    connect(shortcut, &QShortcut::activated, this, open);
  }
  // In the tab order right after Classify, beside which they stand.
  QWidget* previous = Control(IDC_CLASSIFY);
  for (const ViewControl& control : DATA_DIALOG_VIEW_CONTROLS) {
    setTabOrder(previous, Control(control.id));
    previous = Control(control.id);
  }
  // After the core's own handler of each command, connected before.
  for (const int id : {IDC_CLASSIFY, IDC_MAKE_TEST_DATA, IDC_TEST_ERROR, IDC_TRAINING_ERROR,
                       IDC_ONE_NEIGHBOUR, IDC_CLASSIFICATION_TREE, IDC_BOOSTING}) {
    connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this,
            [this] { RefreshViews(); });
  }
}

void CDataDlgWindow::RefreshViews() {
  if (treeView != nullptr && treeView->isVisible()) treeView->Refresh();
  if (confusionView != nullptr && confusionView->isVisible()) {
    const ConfusionTable table = MakeConfusionTable(core.LastConfusion(), core.Answers());
    confusionView->ShowTable(table.title, table.columnHeaders, table.rowLabels, table.cells);
    // The scores of the matrix above them, under the note on the classes
    // the classifier cannot predict.
    const std::vector<std::vector<std::string>> scores =
        ScoreCells(ScoresOf(core.LastConfusion().matrix), core.Answers());
    std::string scoresTitle = table.note.empty() ? "" : table.note + "\n";
    scoresTitle += core.LastConfusion().measured ? "Per-class scores of the matrix above" : "";
    confusionView->ShowLowerTable(scoresTitle, scores.front(), {scores.begin() + 1, scores.end()});
  }
}

void CDataDlgWindow::OnTreeView() {
  if (treeView == nullptr) {
    treeView = new CTreeViewWindow(core, this);
    PlaceBeside(*treeView, *this);
  }
  treeView->show();
  treeView->raise();
  treeView->Refresh();
}

void CDataDlgWindow::OnConfusionMatrix() {
  if (confusionView == nullptr) {
    confusionView = new CTableWindow(QStringLiteral("Confusion Matrix"), this);
    PlaceBeside(*confusionView, *this);
  }
  confusionView->show();
  confusionView->raise();
  RefreshViews();
}

void CDataDlgWindow::OnCompareAll() {
  if (comparisonView == nullptr) {
    comparisonView = new CTableWindow(QStringLiteral("Compare All"), this);
    compareRunBar = new CCompareRunBar(comparisonView);
    comparisonView->AddBar(compareRunBar);
    crossValidatePanel = new CCrossValidatePanel(core, clock, comparisonView);
    comparisonView->AddPart(crossValidatePanel);
    PlaceBeside(*comparisonView, *this);
  }
  comparisonView->show();
  comparisonView->raise();
  if (compareRunBar->Running()) return;
  comparisonView->Title()->setText(QStringLiteral("Comparing every classifier on the current split..."));
  // The run's own copies: the dialog may change its split meanwhile.
  std::vector<SurveyRecord> records(core.Records(), core.Records() + core.RecordCount());
  AnswerLists answers = core.Answers();
  const ClassifierTable* classifiers = &core.Classifiers();
  const ClassifierVersion version = core.Version();
  compareRunBar->Start([this, classifiers, records = std::move(records), answers = std::move(answers),
                        version](CrossValidationWatcher& watcher) {
    bool stopped = false;
    std::vector<ComparisonRow> rows =
        CompareClassifiers(*classifiers, records.data(), static_cast<int>(records.size()), answers,
                           watcher, &stopped, version);
    return std::function<void()>([this, stopped, rows = std::move(rows)]() mutable {
      if (stopped) {
        comparisonView->Title()->setText(
            QStringLiteral("Compare All stopped before it finished; its results were thrown away"));
        return;
      }
      core.SetLastComparison(std::move(rows));
      ShowComparison();
    });
  });
}

void CDataDlgWindow::ShowComparison() {
  const std::vector<std::vector<std::string>> cells = ComparisonCells(core.LastComparison());
  std::set<int> best;
  for (size_t r = 0; r < core.LastComparison().size(); ++r) {
    if (core.LastComparison()[r].best) best.insert(static_cast<int>(r));
  }
  comparisonView->ShowTable("Every classifier trained afresh on the current split; * marks the "
                            "lowest test error.",
                            cells.front(), {}, {cells.begin() + 1, cells.end()}, best);
}
