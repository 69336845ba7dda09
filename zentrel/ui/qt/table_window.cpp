// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/table_window.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/result_table_view.h"

// Stacks a title, a result table and its buttons in one vertical layout, into which bars, a second
// table and further parts are put later. Positions are looked up from the title or the first
// table's buttons at each insertion, because earlier additions shift them. Whatever adds height
// enlarges the window and then brings it back within the screen. The casts of the layout rely on
// the box layout made here.
CTableWindow::CTableWindow(const QString& windowTitle, const QString& fileName,
                           const QString& lowerFileName, QWidget* parent)
    : QWidget(parent, Qt::Window), lowerFileName(lowerFileName) {
  setWindowTitle(windowTitle);
  title = new QLabel(this);
  title->setWordWrap(true);
  table = new CResultTable(fileName, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(table, 1);
  layout->addWidget(table->Buttons());
  resize(760, 380);
}

void CTableWindow::ShowLowerTable(const std::string& titleText, const ResultTable& cells) {
  // Built on the first call only; later calls just replace the texts, so the window grows once.
  if (lowerTable == nullptr) {
    lowerTitle = new QLabel(this);
    lowerTitle->setWordWrap(true);
    lowerTable = new CResultTable(lowerFileName, this);
    // Right under the first table's buttons, above any part of the window's own.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Without a bar the buttons stand at 2, so the lower title, table and buttons take 3, 4 and 5;
    // each bar moves them down by one.
    const int at = layout->indexOf(table->Buttons()) + 1;
    layout->insertWidget(at, lowerTitle);
    layout->insertWidget(at + 1, lowerTable, 1);
    layout->insertWidget(at + 2, lowerTable->Buttons());
    resize(width(), height() + 270);
    KeepOnScreen();
  }
  lowerTitle->setText(ToQt(titleText));
  lowerTable->ShowResult(cells);
}

void CTableWindow::AddPart(QWidget* part) {
  static_cast<QVBoxLayout*>(layout())->addWidget(part);
  resize(width(), height() + 320);
  KeepOnScreen();
}

void CTableWindow::AddBar(QWidget* bar) {
  static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(title) + 1, bar);
}

QPushButton* CTableWindow::AddButton(const QString& text) {
  auto* button = new QPushButton(text, table->Buttons());
  button->setAutoDefault(false);
  // Index 0 lies before the row's stretch, so added buttons stand at the left, the newest first.
  static_cast<QBoxLayout*>(table->Buttons()->layout())->insertWidget(0, button);
  return button;
}

void CTableWindow::ShowTable(const std::string& titleText, const ResultTable& cells) {
  title->setText(ToQt(titleText));
  table->ShowResult(cells);
}

namespace {

// The width that shows every column of `table` without scrolling.
int WholeWidth(const CResultTable& table) {
  // A header counts as visible only while its window is shown, so row labels enter the sum only
  // from then on.
  const int rowHeaders = table.verticalHeader()->isVisible() ? table.verticalHeader()->sizeHint().width() : 0;
  return rowHeaders + table.horizontalHeader()->length() + 2 * table.frameWidth() +
         table.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace

void CTableWindow::FitTablesWidth() {
  int needed = WholeWidth(*table);
  if (lowerTable != nullptr) needed = std::max(needed, WholeWidth(*lowerTable));
  const QMargins margins = layout()->contentsMargins();
  needed += margins.left() + margins.right();
  // The same need as last time changes nothing, which keeps a width the user has set since.
  if (needed == fittedWidth) return;
  fittedWidth = needed;
  const QScreen* place = screen();
  if (place == nullptr || width() >= needed) return;
  const QRect room = place->availableGeometry();
  // The frame's borders come off the room: with 800 available and 10 of borders, a need of 900
  // gives 790.
  resize(std::min(needed, room.width() - (frameGeometry().width() - width())), height());
  KeepOnScreen();
}

void CTableWindow::KeepOnScreen() {
  const QScreen* place = screen();
  if (place == nullptr) return;
  const QRect room = place->availableGeometry();
  resize(size().boundedTo(room.size() - (frameGeometry().size() - size())));
  // Moved back in where it grew past an edge.
  const QRect frame = frameGeometry();
  // QRect's right() is the last pixel inside, hence the + 1: a room of 0 to 1919 and a frame of
  // 800 allow a left edge up to 1120. The max keeps the upper limit from falling below the lower
  // one, which std::clamp does not allow; a frame too wide then starts at the room's left edge.
  const int x = std::clamp(frame.left(), room.left(),
                           std::max(room.left(), room.right() - frame.width() + 1));
  const int y = std::clamp(frame.top(), room.top(),
                           std::max(room.top(), room.bottom() - frame.height() + 1));
  if (x != frame.left() || y != frame.top()) move(x, y);
}
