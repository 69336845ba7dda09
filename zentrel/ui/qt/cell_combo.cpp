// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/cell_combo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "zentrel/ui/qt/grid_list_ctrl.h"

namespace {

CCellCombo* cellCombo = nullptr;

}  // namespace

CCellCombo* GetCellCombo() {
  if (cellCombo == nullptr) cellCombo = new CCellCombo;
  return cellCombo;
}

void DestroyCellCombo() {
  delete cellCombo;
  cellCombo = nullptr;
}

CCellCombo::CCellCombo() {
  setEditable(false);
  setInsertPolicy(QComboBox::NoInsert);
  hide();
}

CCellCombo::~CCellCombo() {
  if (cellCombo == this) cellCombo = nullptr;
}

void CCellCombo::StartEdit(uint32_t style, const QRect& rect, CGridListCtrl* grid, int /*id*/,
                           int row, int column, const QStringList& entries, const QString& text) {
  // An earlier edit always ends, and is written, before this one starts.
  if (editState.IsOpen()) editState.End(CurrentChoice());
  if (closePending) CloseNow();

  editState.Begin(grid, row, column, text);
  choices = entries;
  droppedRect = rect;

  if (parentWidget() != grid->viewport()) setParent(grid->viewport());
  // The box itself is one cell high; the rest of the rectangle is room
  // for the dropped list.
  setGeometry(rect.left(), rect.top(), rect.width(), grid->rowHeight(row));
  view()->setVerticalScrollBarPolicy((style & STYLE_VSCROLL) == 0 ? Qt::ScrollBarAlwaysOff
                                     : (style & STYLE_DISABLE_NO_SCROLL) != 0
                                         ? Qt::ScrollBarAlwaysOn
                                         : Qt::ScrollBarAsNeeded);
  setMaxVisibleItems(qMax(1, rect.height() / qMax(1, grid->rowHeight(row)) - 1));
  setFont(grid->font());
  clear();
  addItems(choices);
  show();
  setFocus(Qt::OtherFocusReason);
  setCurrentIndex(-1);
}

void CCellCombo::SelectPrefix(const QString& text) {
  setCurrentIndex(findText(text, Qt::MatchStartsWith));
}

QString CCellCombo::CurrentChoice() const {
  return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void CCellCombo::FocusGrid() {
  if (editState.grid != nullptr) editState.grid->setFocus(Qt::OtherFocusReason);
}

void CCellCombo::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc end the edit here and never reach the dialog as OK or
  // Cancel.
  switch (event->key()) {
    case Qt::Key_Escape:
      editState.cancelled = true;
      FocusGrid();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FocusGrid();
      event->accept();
      return;
    default:
      QComboBox::keyPressEvent(event);
  }
}

void CCellCombo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The dropped list takes the focus for a while (and on X11 the window's
  // activation with it); that ends nothing.
  if (event->reason() == Qt::PopupFocusReason || view()->window()->isVisible()) return;
  if (!editState.IsOpen()) return;
  editState.End(CurrentChoice());
  PostClose();
}

void CCellCombo::showPopup() {
  QComboBox::showPopup();
  QWidget* popup = view()->window();
  if (popup == window()) return;
  popup->installEventFilter(this);
  // The list gets the rest of the edit's rectangle below the box: one row
  // per choice and one more, for at most ten choices.
  const int listHeight = qMax(height(), droppedRect.height() - height());
  QRect geometry = popup->geometry();
  const QPoint boxTop = mapToGlobal(QPoint(0, 0));
  if (geometry.top() >= boxTop.y()) {
    geometry.setHeight(listHeight);
  } else {
    geometry.setTop(boxTop.y() - listHeight);
    geometry.setHeight(listHeight);
  }
  popup->setGeometry(geometry);
}

void CCellCombo::hidePopup() {
  QComboBox::hidePopup();
  ListClosedUp();
}

bool CCellCombo::eventFilter(QObject* watched, QEvent* event) {
  // A click outside closes the list without hidePopup.
  if (event->type() == QEvent::Hide && watched == view()->window()) ListClosedUp();
  return QComboBox::eventFilter(watched, event);
}

void CCellCombo::ListClosedUp() {
  // However the list closed up, the edit is over. The focus moves as soon
  // as the toolkit has handed it back from the list to the box.
  if (!editState.IsOpen()) return;
  QMetaObject::invokeMethod(this, [this] { if (editState.IsOpen()) FocusGrid(); },
                            Qt::QueuedConnection);
}

void CCellCombo::PostClose() {
  closePending = true;
  QMetaObject::invokeMethod(this, [this] { CloseNow(); }, Qt::QueuedConnection);
}

void CCellCombo::CloseNow() {
  if (!closePending) return;
  closePending = false;
  hide();
}
