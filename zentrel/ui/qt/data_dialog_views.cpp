// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's views beyond its template: the tree view, the
// confusion matrix and the comparison of the classifiers.
#include <QApplication>
#include <QKeySequence>
#include <QAbstractButton>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <set>
#include <vector>

#include "zentrel/classifiers/class_scores.h"
#include "zentrel/ui/qt/cross_validate_panel.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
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
  QApplication::setOverrideCursor(Qt::WaitCursor);
  core.OnCompare();
  QApplication::restoreOverrideCursor();
  if (comparisonView == nullptr) {
    comparisonView = new CTableWindow(QStringLiteral("Compare All"), this);
    crossValidatePanel = new CCrossValidatePanel(core, clock, comparisonView);
    comparisonView->AddPart(crossValidatePanel);
    PlaceBeside(*comparisonView, *this);
  }
  const std::vector<std::vector<std::string>> cells = ComparisonCells(core.LastComparison());
  std::set<int> best;
  for (size_t r = 0; r < core.LastComparison().size(); ++r) {
    if (core.LastComparison()[r].best) best.insert(static_cast<int>(r));
  }
  comparisonView->ShowTable("Every classifier trained afresh on the current split; * marks the "
                            "lowest test error.",
                            cells.front(), {}, {cells.begin() + 1, cells.end()}, best);
  comparisonView->show();
  comparisonView->raise();
}
