// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/grid_list_ctrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "zentrel/ui/qt/cell_combo.h"
#include "zentrel/ui/qt/cell_edit.h"

namespace {

// Narrower drop-down columns never open.
constexpr int MIN_COMBO_COLUMN_WIDTH = 10;
// Most choices the dropped list makes room for.
constexpr int MAX_DROPPED_CHOICES = 10;

// Adding a column already listed or removing one that is not does nothing, so a single removal is
// enough however often the column was added.
void SetMember(std::vector<int>& columns, int column, bool enable) {
  const auto found = std::find(columns.begin(), columns.end(), column);
  if (enable && found == columns.end()) columns.push_back(column);
  if (!enable && found != columns.end()) columns.erase(found);
}

bool IsMember(const std::vector<int>& columns, int column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

}  // namespace

void DestroyCellEditors() {
  DestroyCellCombo();
  DestroyCellEdit();
}

CGridListCtrl::CGridListCtrl(QWidget* parent) : QTableWidget(parent) {
  // A click gives the focus only when it hits a cell (mousePressEvent).
  setFocusPolicy(Qt::TabFocus);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // ScrollColumnIntoView adds pixel distances to the bar's value, which is right only while the
  // bar counts pixels rather than columns.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  // RowWidth, HitTestCell and ScrollColumnIntoView add up widths in index order, so that order
  // must also be the one on screen.
  horizontalHeader()->setSectionsMovable(false);
  // A column may be as narrow as its owner makes it.
  horizontalHeader()->setMinimumSectionSize(0);
  setWordWrap(false);
  // The grid is one stop of the dialog's tab order; the arrows move in it.
  setTabKeyNavigation(false);
  // This signal comes before the bar's new value is applied, so an open editor ends its edit while
  // its cell is still in place. Calling setValue does not send it, so the grid's own scrolling in
  // ScrollColumnIntoView leaves the focus alone.
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { TakeFocusBeforeScrolling(); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { TakeFocusBeforeScrolling(); });
}

CGridListCtrl::~CGridListCtrl() { DestroyCellEditors(); }

void CGridListCtrl::SetEditLabels(bool enable) {
  editLabels = enable;
  // The list's own label editing starts with F2.
  setEditTriggers(enable ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
}

void CGridListCtrl::SetComboColumn(int column, bool enable) {
  SetMember(comboColumns, column, enable);
}

void CGridListCtrl::SetReadOnlyColumn(int column, bool enable) {
  SetMember(readOnlyColumns, column, enable);
}

bool CGridListCtrl::IsComboColumn(int column) const { return IsMember(comboColumns, column); }

bool CGridListCtrl::IsReadOnlyColumn(int column) const {
  return IsMember(readOnlyColumns, column);
}

void CGridListCtrl::EnableComboScrollBar(bool enable) {
  // Changes this one bit and keeps the rest: 0x508008C3 becomes 0x50A008C3 and back.
  comboStyle = enable ? comboStyle | STYLE_VSCROLL : comboStyle & ~STYLE_VSCROLL;
}

QString CGridListCtrl::CellText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell == nullptr ? QString() : cell->text();
}

void CGridListCtrl::SetCellText(int row, int column, const QString& text) {
  // Positions outside the grid are ignored, so the end of an edit whose row has since been removed
  // writes nothing.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) {
    // The table takes ownership of the new item.
    setItem(row, column, new QTableWidgetItem(text));
  } else {
    cell->setText(text);
  }
}

int CGridListCtrl::RowWidth() const {
  int width = 0;
  for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
  return width;
}

bool CGridListCtrl::HitTestCell(const QPoint& point, int* row, int* column) const {
  const int hitRow = rowAt(point.y());
  if (hitRow < 0) return false;
  // Spans all columns from the scrolled left edge, so a point right of the last column misses. On
  // a miss, row and column keep their values.
  const QRect bounds(-horizontalOffset(), rowViewportPosition(hitRow), RowWidth(),
                     rowHeight(hitRow));
  if (!bounds.contains(point)) return false;
  int left = bounds.left();
  for (int c = 0; c < columnCount(); ++c) {
    const int width = columnWidth(c);
    // Both ends count and the first match wins. With widths 150 and 140, unscrolled, x = 150 gives
    // column 0 and x = 151 gives column 1.
    if (left <= point.x() && point.x() <= left + width) {
      *row = hitRow;
      *column = c;
      return true;
    }
    left += width;
  }
  return false;
}

void CGridListCtrl::ScrollColumnIntoView(int column, QRect& rect) {
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += columnWidth(c);
  const int x = rect.left() + offset;
  const int width = columnWidth(column);
  const int clientRight = viewport()->width();
  int amount = 0;
  // A column starting outside the view is moved towards its left edge; one cut off at the right
  // moves just far enough. With x = 290, width 160 and a view of 398, the amount is 52 and the
  // column ends up at 238.
  if (x < 0 || x > clientRight) {
    amount = x;
  } else if (x + width > clientRight) {
    amount = x + width - clientRight;
  }
  // The bar stops at its ends; the editor follows where the column went.
  QScrollBar* bar = horizontalScrollBar();
  const int before = bar->value();
  bar->setValue(before + amount);
  const int scrolled = bar->value() - before;
  // Moving the left edge alone also changes the width, so the width is set after it.
  rect.setLeft(x - scrolled);
  rect.setWidth(width);
}

// Takes the column first, unlike the other cell methods, and is no mere query: it may scroll the
// grid sideways.
QRect CGridListCtrl::GetCellRect(int column, int row) {
  QRect rect(-horizontalOffset(), rowViewportPosition(row), RowWidth(), rowHeight(row));
  ScrollColumnIntoView(column, rect);
  return rect;
}

CCellCombo* CGridListCtrl::ShowCellCombo(int row, int column, const QStringList& choices,
                                         const QString& text) {
  if (row < 0 || row >= rowCount()) return nullptr;
  // A row partly in view is visible enough.
  const QRect rowBounds(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
  // Has to come before GetCellRect, which reads where the row stands after this scroll.
  if (!rowBounds.intersects(viewport()->rect())) scrollTo(model()->index(row, 0));
  if (column >= horizontalHeader()->count() || columnWidth(column) < MIN_COMBO_COLUMN_WIDTH) {
    return nullptr;
  }
  QRect rect = GetCellRect(column, row);
  const int rowH = rect.height();
  const int n = static_cast<int>(choices.size());
  // The rectangle holds the cell itself, a row per choice and one more. Three choices give 1 + 4 =
  // 5 row heights; ten or more give 1 + 11 = 12.
  rect.setBottom(rect.bottom() +
                 (n < MAX_DROPPED_CHOICES ? rowH * (n + 1) : rowH * (MAX_DROPPED_CHOICES + 1)));
  CCellCombo* combo = GetCellCombo();
  combo->StartEdit(comboStyle, rect, this, 0, row, column, choices, text);
  return combo;
}

// There is no least width as for the drop-down, so very narrow columns can be edited too.
CCellEdit* CGridListCtrl::ShowCellEdit(int row, int column, const QString& text) {
  CCellEdit* edit = GetCellEdit();
  edit->StartEdit(editStyle, GetCellRect(column, row), this, 0, row, column, allowedChars, text);
  return edit;
}

void CGridListCtrl::OnEndLabelEdit(const CellEditRecord& record) {
  // The cell is written before the owner is told, so an owner that reads the grid finds the new
  // text. Without text the cell stays as it is, but the owner still hears of the end.
  if (record.hasText) SetCellText(record.row, record.column, record.text);
  if (owner != nullptr) owner->OnGridCellChanged(gridId, record);
}

void CGridListCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QTableWidget::mousePressEvent(event);
    return;
  }
  int row = -1;
  int column = -1;
  // Off the cells the press is dropped whole: no selection, no focus.
  if (!HitTestCell(event->position().toPoint(), &row, &column)) return;
  // The list takes the focus as it handles the press; an open editor
  // loses it and ends its edit here.
  setFocus(Qt::MouseFocusReason);
  QTableWidget::mousePressEvent(event);
  if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) return;
  // The list may have refused to make the pressed row current; then no editor opens.
  if (currentRow() != row) return;
  StartCellEdit(row, column);
}

void CGridListCtrl::StartCellEdit(int row, int column) {
  if (!editLabels) return;
  const QString text = CellText(row, column);
  // Asked first, so a column that is in both lists gets the drop-down.
  if (IsComboColumn(column)) {
    QStringList choices;
    if (owner != nullptr) owner->OnGridGetChoices(column, choices);
    // A column too narrow gives null and nothing opens, though the owner has already been asked
    // for choices.
    if (CCellCombo* combo = ShowCellCombo(row, column, choices, text)) combo->SelectPrefix(text);
  } else if (!IsReadOnlyColumn(column)) {
    ShowCellEdit(row, column, text);
  }
}

int CGridListCtrl::FirstComboColumn() const {
  for (int c = 0; c < columnCount(); ++c) {
    if (IsComboColumn(c)) return c;
  }
  return -1;
}

void CGridListCtrl::keyPressEvent(QKeyEvent* event) {
  const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0;
  const bool opens = event->key() == Qt::Key_F4 || altDown || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
  const int column = FirstComboColumn();
  // Without a drop-down column or a current row, these keys keep their usual meaning in the list.
  if (!opens || column < 0 || currentRow() < 0) {
    QTableWidget::keyPressEvent(event);
    return;
  }
  // Enter opens the drop-down here and never reaches the dialog as OK.
  event->accept();
  selectRow(currentRow());
  StartCellEdit(currentRow(), column);
}

void CGridListCtrl::TakeFocusBeforeScrolling() {
  // While a cell editor has the focus the grid itself has not, so taking it ends that edit.
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

void CGridListCtrl::wheelEvent(QWheelEvent* event) {
  TakeFocusBeforeScrolling();
  QTableWidget::wheelEvent(event);
}

bool CGridListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The list's own label editing knows the first column only, and a
  // read-only column refuses it.
  if (!index.isValid() || index.column() != 0 || IsReadOnlyColumn(index.column())) return false;
  return QTableWidget::edit(index, trigger, event);
}

void CGridListCtrl::commitData(QWidget* editor) {
  // Puts the editor's text into the cell first; the record below is read back from there. The cell
  // needs no second write, so the owner is told directly and not through OnEndLabelEdit.
  QTableWidget::commitData(editor);
  const QModelIndex index = currentIndex();
  CellEditRecord record;
  record.row = index.row();
  record.column = index.column();
  record.hasText = true;
  record.text = CellText(record.row, record.column);
  if (owner != nullptr) owner->OnGridCellChanged(gridId, record);
}
