// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QRect>
#include <QStringList>
#include <QTableWidget>
#include <cstdint>
#include <vector>

#include "zentrel/ui/qt/grid_owner.h"

class CCellCombo;
class CCellEdit;

// Window styles of the two cell editors, as the platform spells them.
constexpr uint32_t EDIT_STYLE_DEFAULT = 0x000001C0;   // auto scroll both ways, keep selection
constexpr uint32_t COMBO_STYLE_DEFAULT = 0x508008C3;  // drop-down list, scroll bar disabled not hidden
constexpr uint32_t STYLE_VSCROLL = 0x00200000;
constexpr uint32_t STYLE_DISABLE_NO_SCROLL = 0x00000800;

// A list in report view whose cells are edited in place with one click:
// per column with the drop-down (its choices asked of the owner each time
// it opens), with a free-text edit box, or not at all.
class CGridListCtrl : public QTableWidget {
  Q_OBJECT

 public:
  explicit CGridListCtrl(QWidget* parent = nullptr);
  // Deletes both cell editors (DestroyCellEditors).
  ~CGridListCtrl() override;

  // The window that answers the grid's questions; it must outlive the grid.
  void SetOwner(CGridOwner* gridOwner) { owner = gridOwner; }
  // The control identifier the grid names itself with to its owner.
  void SetGridId(int id) { gridId = id; }
  int GridId() const { return gridId; }
  // The list view's edit-labels style: without it no cell is edited.
  void SetEditLabels(bool enable);

  void SetComboColumn(int column, bool enable);
  void SetReadOnlyColumn(int column, bool enable);
  bool IsComboColumn(int column) const;
  bool IsReadOnlyColumn(int column) const;
  // Turns the drop-down's vertical scroll bar on or off from its next edit.
  void EnableComboScrollBar(bool enable);
  // Characters an edit box takes; empty means any.
  void SetAllowedChars(const QString& chars) { allowedChars = chars; }

  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);

  // The cell under a point of the client area; false when there is none.
  // A point on the border of two columns belongs to the left one.
  bool HitTestCell(const QPoint& point, int* row, int* column) const;
  // Scrolls horizontally so that the column shows, and sets rect's left
  // and right to its edges (rect holds the row's bounds on entry).
  void ScrollColumnIntoView(int column, QRect& rect);
  QRect GetCellRect(int column, int row);
  // Places the drop-down over a cell; null when the cell cannot take it.
  CCellCombo* ShowCellCombo(int row, int column, const QStringList& choices, const QString& text);
  CCellEdit* ShowCellEdit(int row, int column, const QString& text);

  // The end-of-edit notification of both editors and of the list's own
  // label editing: writes the cell, then tells the owner.
  void OnEndLabelEdit(const CellEditRecord& record);

  uint32_t EditStyle() const { return editStyle; }
  uint32_t ComboStyle() const { return comboStyle; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // F4, Alt+Down, Enter and Space open the current row's drop-down, as a
  // click on its cell does, so that a query can be filled in from the
  // keyboard alone.
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;

 private:
  // Scrolling ends an open edit: the grid takes the focus first.
  void TakeFocusBeforeScrolling();
  // Opens the editor of (row, column) as a click on that cell does.
  void StartCellEdit(int row, int column);
  // The first combo column, -1 without one.
  int FirstComboColumn() const;
  int RowWidth() const;

  CGridOwner* owner = nullptr;
  int gridId = 0;
  bool editLabels = false;
  std::vector<int> comboColumns;
  std::vector<int> readOnlyColumns;
  QString allowedChars;
  uint32_t editStyle = EDIT_STYLE_DEFAULT;
  uint32_t comboStyle = COMBO_STYLE_DEFAULT;
};

// Deletes the program's two cell editors.
void DestroyCellEditors();
