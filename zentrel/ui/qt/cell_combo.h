// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QComboBox>
#include <QRect>
#include <QStringList>
#include <cstdint>

#include "zentrel/ui/qt/cell_edit_state.h"

class CGridListCtrl;

// The drop-down that edits a cell of a combo column. There is one for the
// whole program (GetCellCombo); its window opens over a cell when an edit
// starts and closes itself, through a posted request, once the edit ended
// by losing the focus.
class CCellCombo final : public QComboBox {
  Q_OBJECT

 public:
  CCellCombo();
  ~CCellCombo() override;

  // Starts editing (row, column) of `grid`. `rect` is the box together
  // with its dropped list, in the grid's client coordinates; `style` the
  // grid's comboStyle. An edit still open, or a close not yet handled,
  // is finished first.
  void StartEdit(uint32_t style, const QRect& rect, CGridListCtrl* grid, int id, int row,
                 int column, const QStringList& choices, const QString& text);
  // Selects the first entry that begins with `text`, as the box's own
  // prefix search does (ignoring case); no entry when none begins so.
  void SelectPrefix(const QString& text);

  // The rectangle of the last edit, dropped list included.
  QRect DroppedRect() const { return droppedRect; }
  // True while the window is open: editing, or its close not yet handled.
  bool HasWindow() const { return isVisible(); }

  const CellEditState& EditState() const { return editState; }
  const QStringList& Choices() const { return choices; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showPopup() override;
  void hidePopup() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString CurrentChoice() const;
  void FocusGrid();
  void ListClosedUp();
  void PostClose();
  void CloseNow();

  CellEditState editState;
  QStringList choices;
  QRect droppedRect;
  bool closePending = false;
};

// The program's one drop-down editor, created on the first call.
CCellCombo* GetCellCombo();
// Deletes it; the next GetCellCombo creates a new one.
void DestroyCellCombo();
