// SPDX-License-Identifier: BSD-3-Clause
// Makes the README's pictures of the Data dialog: the survey in the given
// folder, a split, a query, a classification tree and a one-neighbour
// Classify, then the dialog as the screen shows it, saved as PNG; with two
// more names, the tree view of that tree and the Compare All table too.
// Usage: zentrel_dialog_screenshot SURVEY_DIR OUTPUT.png [TREE.png COMPARE.png]
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <memory>

#include "shared/local_clock.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/grid_list_ctrl.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/tree_view_window.h"

namespace {

// Lets the window handle its events for a while.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Click(CDataDlgWindow& dialog, int id) {
  static_cast<QAbstractButton*>(dialog.Control(id))->click();
  Wait(50);
}

bool SaveFrame(QWidget& window, const QString& output) {
  const QRect frame = window.frameGeometry();
  const QPixmap shot =
      window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  return shot.save(output, "PNG");
}

// The tree view of the grown tree, a little zoomed out, and the table of
// Compare All.
bool SaveViews(CDataDlgWindow& dialog, const QString& treeOutput, const QString& compareOutput) {
  Click(dialog, IDC_CLASSIFICATION_TREE);
  dialog.OnTreeView();
  CTreeViewWindow* view = dialog.TreeView();
  view->move(40, 40);
  view->resize(1160, 620);
  Wait(300);
  // Every level, and the last ones of the query's path, where the leaf that
  // the report names is, at 90 %.
  view->DepthBox()->setValue(0);
  view->Canvas()->ShowRoot();
  view->Canvas()->ZoomAt(0.9, QPointF());
  QPointF leaf;
  if (view->Canvas()->PathLeafCentre(&leaf)) {
    view->Canvas()->CenterOn(leaf - QPointF(0, 160));
  }
  Wait(200);
  if (!SaveFrame(*view, treeOutput)) return false;
  view->close();
  dialog.OnCompareAll();
  while (dialog.CompareRunBar()->Running()) Wait(20);
  CTableWindow* table = dialog.ComparisonView();
  table->move(40, 40);
  table->resize(640, 560);
  Wait(300);
  return SaveFrame(*table, compareOutput);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if ((argc != 3 && argc != 5) || chdir(argv[1]) != 0) {
    std::fprintf(stderr,
                 "usage: zentrel_dialog_screenshot SURVEY_DIR OUTPUT.png [TREE.png COMPARE.png]\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[2]);
  SystemClock clock;
  const auto table = std::make_unique<RecordTable>();
  CDataDlgWindow dialog(clock);
  const LoadedRecords loaded = LoadData(*table, dialog);
  if (!loaded.opened || !dialog.Initialise(table->slots, loaded.recordCount)) return 1;
  dialog.move(20, 20);
  dialog.show();
  Wait(300);

  // A manager in her forties with a master degree who owns a house.
  const int answers[ATTRIBUTE_COUNT] = {0, 2, 4, 2, 6, 7, 6, 2, 4, 2, 1, 2, 8, 1};
  CGridListCtrl* grid = dialog.QueryGrid();
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    const auto& list = dialog.Core().Answers()[j];
    if (answers[j] < static_cast<int>(list.size())) grid->SetCellText(j, 1, ToQt(list[answers[j]]));
  }
  grid->selectRow(5);

  static_cast<QLineEdit*>(dialog.Control(IDC_TEST_PERCENT))->setText(QStringLiteral("30"));
  Click(dialog, IDC_MAKE_TEST_DATA);
  Click(dialog, IDC_CLASSIFICATION_TREE);
  Click(dialog, IDC_CLASSIFY);
  Click(dialog, IDC_ONE_NEIGHBOUR);
  Click(dialog, IDC_CLASSIFY);
  Wait(200);

  if (!SaveFrame(dialog, output)) return 1;
  if (argc == 5 &&
      !SaveViews(dialog, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]))) {
    return 1;
  }
  return 0;
}
