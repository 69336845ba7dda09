// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QRect>
#include <cstdint>

#include "zentrel/ui/qt/cell_edit_state.h"

class CGridListCtrl;

// The edit box that edits a cell of a free-text column. One for the whole
// program (GetCellEdit), opened over a cell for each edit. Characters
// outside `allowedChars` are dropped with a beep; a paste is dropped
// unless the clipboard's text is made of allowed characters only.
class CCellEdit final : public QLineEdit {
  Q_OBJECT

 public:
  CCellEdit();
  ~CCellEdit() override;

  void StartEdit(uint32_t style, const QRect& rect, CGridListCtrl* grid, int id, int row,
                 int column, const QString& allowedChars, const QString& text);

  bool HasWindow() const { return isVisible(); }
  const CellEditState& EditState() const { return editState; }
  const QString& AllowedChars() const { return allowedChars; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // A typed character as the platform's character message carries it.
  bool CharacterAllowed(char16_t code) const;
  bool PasteAllowed(QClipboard::Mode mode) const;
  void FilteredPaste();
  void FocusGrid();
  void PostClose();
  void CloseNow();

  CellEditState editState;
  QString allowedChars;
  bool closePending = false;
};

// The program's one edit-box editor, created on the first call.
CCellEdit* GetCellEdit();
void DestroyCellEdit();
