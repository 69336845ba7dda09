// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/window_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstdlib>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/ui/qt/cell_combo.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/grid_list_ctrl.h"
#include "zentrel/ui/qt/latin1_text.h"

namespace {

// Gives the window tests their mouse, keyboard and message box helpers, and the main function that
// starts them. main looks for a display once and creates the QApplication only if there is one;
// tests ask HaveDisplay before they touch a widget. The input helpers send events to real widgets
// and mostly let the event loop settle before they return, so that the caller sees the outcome.
bool haveDisplay = false;

const char* IconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical:
      return "error";
    case QMessageBox::Information:
      return "info";
    default:
      return "none";
  }
}

CCellCombo* OpenCombo(CGridListCtrl* grid, int row) {
  ClickCell(grid, row, 1);
  CCellCombo* combo = GetCellCombo();
  EXPECT_TRUE(combo->HasWindow());
  EXPECT_TRUE(combo->hasFocus());
  return combo;
}

}  // namespace

bool HaveDisplay() { return haveDisplay; }

void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  window->raise();
  // Some window systems do not grant activation; after three seconds Qt is told to treat the
  // window as active, which keyboard focus depends on.
  if (!QTest::qWaitForWindowActive(window, 3000)) QApplication::setActiveWindow(window);
}

MessageBoxCloser::MessageBoxCloser() {
  // A modal box runs its own event loop and holds up the test's code, but the timer still fires
  // inside that loop and can close it.
  connect(&timer, &QTimer::timeout, this, [this] { CloseOpenBoxes(); });
  timer.start(5);
}

void MessageBoxCloser::CloseOpenBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    // Noted before the click, which closes the box. The entry reads like "error: text".
    boxes.push_back(std::string(IconName(box->icon())) + ": " + FromQt(box->text()));
    // Relies on the box having an OK button; button() returns null for one without.
    box->button(QMessageBox::Ok)->click();
  }
}

void Settle() {
  // Handling one event can post others, so a single pass may not be enough.
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void ClickAndSettle(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton);
  Settle();
}

int ClassifierKindOf(CDataDlgWindow& dialog, const char* word) {
  const ClassifierTable& rows = dialog.Core().Classifiers();
  for (size_t kind = 0; kind < rows.size(); ++kind) {
    if (std::string(rows[kind].batchWord) == word) return static_cast<int>(kind);
  }
  return -1;
}

void ClickCell(CGridListCtrl* grid, int row, int column) {
  // Scrolled first, because visualRect is relative to the viewport and a row out of view would be
  // clicked outside it.
  grid->scrollTo(grid->model()->index(row, column));
  const QRect cell = grid->visualRect(grid->model()->index(row, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void ChooseWithMouse(CGridListCtrl* grid, int row, int entry) {
  CCellCombo* combo = OpenCombo(grid, row);
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  // The dropped list ignores a release that comes right after it opened.
  QTest::qWait(QApplication::doubleClickInterval() + 30);
  const QModelIndex index = list->model()->index(entry, 0);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  Settle();
}

void ChooseWithKeyboard(CGridListCtrl* grid, int row, int entry) {
  CCellCombo* combo = OpenCombo(grid, row);
  QTest::keyClick(combo, Qt::Key_F4);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  // Home makes the count start from the first entry, whatever was selected: entry 2 is then two
  // presses of Down.
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < entry; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  Settle();
}

std::string OutputFieldText(const CDataDlgWindow& dialog) {
  const std::string text = FromQt(dialog.OutputField()->toPlainText());
  std::string withCr;
  for (const char c : text) {
    // Line ends become CR LF: "a\nb" comes back as "a\r\nb".
    if (c == '\n') withCr += '\r';
    withCr += c;
  }
  return withCr;
}

std::string RunBatch(const std::string& dir, const std::string& clockText,
                     const std::vector<std::string>& args) {
  std::vector<std::string> words = {"--dir", dir, "--clock", clockText};
  words.insert(words.end(), args.begin(), args.end());
  const ShellRun run = RunTool(dir, ZENTREL_BATCH_PATH, words);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Checked before QApplication is constructed, as that ends the process when it cannot reach a
  // display.
  haveDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!haveDisplay) return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  // Has to follow the QApplication, which on Unix sets the locale from the environment; numbers
  // keep a decimal point this way.
  std::setlocale(LC_NUMERIC, "C");
  // Lets a test pick from a dropped list soon after opening it.
  QApplication::setDoubleClickInterval(60);
  return RUN_ALL_TESTS();
}
