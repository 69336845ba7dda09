// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/cell_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include "zentrel/ui/qt/grid_list_ctrl.h"

namespace {

// Runs the one shared edit box through an edit. StartEdit places it over a cell and records the
// edit in editState; typed keys and pastes then pass the filter of allowedChars. Enter and Esc
// only hand the focus to the grid: it is the loss of focus that ends the edit, in focusOutEvent,
// which writes the text back and posts the hiding of the box. closePending ties that posted call
// to StartEdit, which may have to hide the box earlier.
CCellEdit* cellEdit = nullptr;

// Control characters that always pass the filter: Ctrl+C, Backspace,
// Ctrl+V and Ctrl+X, which the edit box acts on as characters.
bool IsEditingControl(char16_t code) { return code == 3 || code == 8 || code == 22 || code == 24; }

// The character a key makes, as the platform's character message carries
// it: Ctrl with a letter makes its control code; 0 for keys that make no
// character (arrows, Delete, Home).
char16_t CharacterOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const int key = event.key();
  // Ctrl+V gives 22, one of the codes IsEditingControl lets through. With Alt held too, as AltGr
  // arrives on Windows, the key's own text counts instead.
  if ((modifiers & Qt::ControlModifier) != 0 && (modifiers & Qt::AltModifier) == 0 &&
      key >= Qt::Key_A && key <= Qt::Key_Z) {
    return static_cast<char16_t>(key - Qt::Key_A + 1);
  }
  const QString typed = event.text();
  if (typed.isEmpty() || key == Qt::Key_Delete || typed.at(0).unicode() == 127) return 0;
  return typed.at(0).unicode();
}

}  // namespace

CCellEdit* GetCellEdit() {
  if (cellEdit == nullptr) cellEdit = new CCellEdit;
  return cellEdit;
}

void DestroyCellEdit() {
  delete cellEdit;
  cellEdit = nullptr;
}

CCellEdit::CCellEdit() {
  // A drop would insert text past the filter.
  setAcceptDrops(false);
  setFrame(true);
  hide();
}

CCellEdit::~CCellEdit() {
  // The box is a child of the viewport it was last opened in and is deleted along with it.
  // Clearing the pointer makes GetCellEdit create a new box.
  if (cellEdit == this) cellEdit = nullptr;
}

void CCellEdit::StartEdit(uint32_t /*style*/, const QRect& rect, CGridListCtrl* grid, int /*id*/,
                          int row, int column, const QString& chars, const QString& text) {
  // Must come before Begin, which overwrites the cell that this text belongs to.
  if (editState.IsOpen()) editState.End(this->text());
  // Clears closePending as well, so the call still queued finds nothing to do and does not hide
  // the box over the new cell.
  if (closePending) CloseNow();

  editState.Begin(grid, row, column, text);
  allowedChars = chars;
  if (parentWidget() != grid->viewport()) setParent(grid->viewport());
  setGeometry(rect);
  setFont(grid->font());
  show();
  setText(editState.savedText);
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

bool CCellEdit::CharacterAllowed(char16_t code) const {
  // An empty set of characters means no limit.
  return allowedChars.isEmpty() || allowedChars.contains(QChar(code)) || IsEditingControl(code);
}

bool CCellEdit::PasteAllowed(QClipboard::Mode mode) const {
  if (allowedChars.isEmpty()) return true;
  const QString pasted = QApplication::clipboard()->text(mode);
  // With a limit set, a clipboard without text is refused; the loop below would let it pass.
  if (pasted.isEmpty()) return false;
  for (const QChar c : pasted) {
    if (!allowedChars.contains(c)) return false;
  }
  return true;
}

void CCellEdit::FilteredPaste() {
  if (PasteAllowed(QClipboard::Clipboard)) paste();
}

void CCellEdit::FocusGrid() {
  if (editState.grid != nullptr) editState.grid->setFocus(Qt::OtherFocusReason);
}

void CCellEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Set before the focus moves, because losing the focus ends the edit and End reads this flag
    // to choose the saved text.
    editState.cancelled = true;
    FocusGrid();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    FocusGrid();
    event->accept();
    return;
  }
  // Caught ahead of the character test, which Ctrl+V passes as code 22, so that the whole
  // clipboard text is checked.
  if (event->matches(QKeySequence::Paste)) {
    FilteredPaste();
    event->accept();
    return;
  }
  const char16_t character = CharacterOf(*event);
  if (character != 0 && !CharacterAllowed(character)) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CCellEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* pasteAction = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    // Cuts the action's built-in link to paste(), leaving the filtered one as its only effect.
    pasteAction->disconnect();
    connect(pasteAction, &QAction::triggered, this, [this] { FilteredPaste(); });
  }
  menu->popup(event->globalPos());
}

void CCellEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X selection.
  if (event->button() == Qt::MiddleButton && !PasteAllowed(QClipboard::Selection)) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void CCellEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The context menu takes the focus for a while; that ends nothing.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (!editState.IsOpen()) return;
  editState.End(text());
  PostClose();
}

void CCellEdit::PostClose() {
  closePending = true;
  // Queued, so the box is hidden from the event loop and not inside its own focus event.
  QMetaObject::invokeMethod(this, [this] { CloseNow(); }, Qt::QueuedConnection);
}

void CCellEdit::CloseNow() {
  if (!closePending) return;
  closePending = false;
  hide();
}
