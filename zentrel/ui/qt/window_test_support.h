// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>
#include <ostream>
#include <QPoint>
#include <QTimer>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class QWidget;
class CGridListCtrl;
class CCellCombo;
class CDataDlgWindow;

// Shows a QString in a failed expectation.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// True when the tests run on a display (the test main made a QApplication).
bool HaveDisplay();

#define SKIP_WITHOUT_DISPLAY()                                          \
  do {                                                                  \
    if (!HaveDisplay()) GTEST_SKIP() << "no X display: run under xvfb-run -a"; \
  } while (false)

// Shows a window and makes it the active one, so that focus changes come
// as they do for a user.
void ShowActive(QWidget* window);

// Closes every message box as soon as it is shown, keeping what it said:
// "error: text", "info: text" or "none: text".
class MessageBoxCloser : public QObject {
 public:
  MessageBoxCloser();
  std::vector<std::string> boxes;

 private:
  void CloseOpenBoxes();
  QTimer timer;
};

// Handles what is posted, and what that posts in turn (a focus handed on,
// then an editor's close).
void Settle();

// A left click on the widget, then what it posts handled.
void ClickAndSettle(QWidget* widget);

// The row of the dialog's classifier table that the batch tool calls
// `word`, -1 for none.
int ClassifierKindOf(CDataDlgWindow& dialog, const char* word);

// Clicks the middle of a grid cell with the left button.
void ClickCell(CGridListCtrl* grid, int row, int column);
// Opens the cell's drop-down with the mouse and chooses entry `entry` with
// the mouse in its dropped list.
void ChooseWithMouse(CGridListCtrl* grid, int row, int entry);
// The same with the keyboard: F4 drops the list, Down moves, Enter takes.
void ChooseWithKeyboard(CGridListCtrl* grid, int row, int entry);

// The Data dialog's output field as it shows it, with the "\r\n" line ends
// the dialog keeps.
std::string OutputFieldText(const CDataDlgWindow& dialog);

// The output of zentrel-batch run in `dir` with a frozen clock.
std::string RunBatch(const std::string& dir, const std::string& clockText,
                     const std::vector<std::string>& args);
