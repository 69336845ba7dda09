// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's views beyond its template: the tree view, the
// confusion matrix with the predictions file, and the comparison of the
// classifiers.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include "zentrel/tables/predictions_file.h"
#include "zentrel/ui/core/result_table.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/cross_validate_panel.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/save_file_choice.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/tree_view_window.h"

namespace {

// A view opens beside the dialog where the screen has room for it, on the
// side (right, left, below, above) that leaves it the most of its size,
// narrowed or lowered to that room, so that both can be seen; where no
// side has room enough it covers the dialog's right part. It never reaches
// past the screen. The user's later moves are kept.
void PlaceBeside(QWidget& view, const QWidget& dialog) {
  constexpr int kGap = 8;
  // Smaller than this a view is of little use beside the dialog.
  constexpr int kSmallest = 240;
  const QRect frame = dialog.frameGeometry();
  const QScreen* screen = dialog.screen();
  if (screen == nullptr) {
    view.move(frame.topRight() + QPoint(kGap, 0));
    return;
  }
  const QRect room = screen->availableGeometry();
  // The window frame's share of the view's outer size.
  const QSize decoration = view.frameGeometry().size() - view.size();
  const QSize wanted = view.size().boundedTo(room.size() - decoration);
  const int y = std::clamp(frame.top(), room.top(),
                           std::max(room.top(), room.bottom() - wanted.height() - decoration.height()));
  const int x = std::clamp(frame.left(), room.left(),
                           std::max(room.left(), room.right() - wanted.width() - decoration.width()));
  // Each side's free strip, the view's place and size in it.
  const int right = room.right() - frame.right() - kGap - decoration.width();
  const int left = frame.left() - room.left() - kGap - decoration.width();
  const int below = room.bottom() - frame.bottom() - kGap - decoration.height();
  const int above = frame.top() - room.top() - kGap - decoration.height();
  const struct {
    QPoint place;
    QSize size;
  } sides[] = {
      {{frame.right() + kGap + 1, y}, {std::min(wanted.width(), right), wanted.height()}},
      {{frame.left() - kGap - std::min(wanted.width(), left) - decoration.width(), y},
       {std::min(wanted.width(), left), wanted.height()}},
      {{x, frame.bottom() + kGap + 1}, {wanted.width(), std::min(wanted.height(), below)}},
      {{x, frame.top() - kGap - std::min(wanted.height(), above) - decoration.height()},
       {wanted.width(), std::min(wanted.height(), above)}},
  };
  QPoint place(room.right() - wanted.width() - decoration.width(), y);
  QSize size = wanted;
  int64_t best = 0;
  for (const auto& side : sides) {
    if (side.size.width() < kSmallest || side.size.height() < kSmallest) continue;
    const int64_t area = int64_t{side.size.width()} * side.size.height();
    if (area > best) {
      best = area;
      place = side.place;
      size = side.size;
    }
  }
  view.resize(size);
  view.move(std::max(room.left(), place.x()), std::max(room.top(), place.y()));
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
  std::vector<QAbstractButton*> commands;
  for (const int id : {IDC_CLASSIFY, IDC_MAKE_TEST_DATA, IDC_TEST_ERROR, IDC_TRAINING_ERROR}) {
    commands.push_back(static_cast<QAbstractButton*>(Control(id)));
  }
  // Every classifier's radio button, as the table has them.
  for (QAbstractButton* choice : rowButtons) {
    if (choice != nullptr) commands.push_back(choice);
  }
  for (QAbstractButton* command : commands) {
    connect(command, &QAbstractButton::clicked, this, [this] { RefreshViews(); });
  }
}

void CDataDlgWindow::RefreshViews() {
  if (treeView != nullptr && treeView->isVisible()) treeView->Refresh();
  if (confusionView != nullptr && confusionView->isVisible()) {
    const ConfusionTable table = MakeConfusionTable(core.LastConfusion(), core.Answers());
    confusionView->ShowTable(table.title, ConfusionResultTable(core.LastConfusion(), core.Answers()));
    // The scores of the matrix above them, under the note on the classes
    // the classifier cannot predict.
    std::string scoresTitle = table.note.empty() ? "" : table.note + "\n";
    scoresTitle += core.LastConfusion().measured ? "Per-class scores of the matrix above" : "";
    confusionView->ShowLowerTable(scoresTitle,
                                  ScoresResultTable(core.LastConfusion(), core.Answers()));
    // Labels head the matrix's columns: it may need more room than it had.
    confusionView->FitTablesWidth();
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
    confusionView = new CTableWindow(QStringLiteral("Confusion Matrix"),
                                     QStringLiteral("confusion.csv"), QStringLiteral("scores.csv"),
                                     this);
    QPushButton* predictions = confusionView->AddButton(QStringLiteral("Save &Predictions..."));
    predictions->setObjectName(QStringLiteral("savePredictions"));
    predictions->setToolTip(QStringLiteral(
        "Write every record's true and predicted class, by the chosen classifier, into a CSV file"));
    connect(predictions, &QPushButton::clicked, this, &CDataDlgWindow::OnSavePredictions);
    PlaceBeside(*confusionView, *this);
  }
  confusionView->show();
  confusionView->raise();
  RefreshViews();
}

void CDataDlgWindow::OnCompareAll() {
  if (comparisonView == nullptr) {
    comparisonView = new CTableWindow(QStringLiteral("Compare All"), QStringLiteral("compare.csv"),
                                      QString(), this);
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
  // The rows' own copy too: the parameter boxes change the dialog's table.
  ClassifierTable classifiers = core.ComparedClassifiers();
  const ClassifierVersion version = core.Version();
  compareRunBar->Start([this, classifiers = std::move(classifiers), records = std::move(records),
                        answers = std::move(answers), version](CrossValidationWatcher& watcher) {
    bool stopped = false;
    std::vector<ComparisonRow> rows =
        CompareClassifiers(classifiers, records.data(), static_cast<int>(records.size()), answers,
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
  comparisonView->ShowTable("Every classifier trained afresh on the current split; * marks the "
                            "lowest test error.",
                            ComparisonResultTable(core.LastComparison(), TimeUnit::Milliseconds));
}

void CDataDlgWindow::OnSavePredictions() {
  QWidget* parent = confusionView != nullptr ? static_cast<QWidget*>(confusionView) : this;
  const QString chosen = ChooseSavePath(parent, QStringLiteral("Save Predictions"),
                                        QStringLiteral("predictions.csv"),
                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (chosen.isEmpty()) return;
  const QByteArray name = QFile::encodeName(chosen);
  const std::string path(name.constData(), static_cast<size_t>(name.size()));
  // What zentrel-batch predictions writes, byte for byte; the models it
  // trains first run as any command does, with the bar and Stop.
  runGate->Open();
  errno = 0;
  const bool written = WritePredictions(path, core);
  const int error = errno;
  runGate->Close();
  RefreshViews();
  if (!written) TellSaveFailed(parent, path, error);
}
