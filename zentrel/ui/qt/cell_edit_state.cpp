// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/cell_edit_state.h"

#include "zentrel/ui/qt/grid_list_ctrl.h"

// Holds one edit from Begin to End; End clears the open mark before it notifies the grid, so a
// second End reached from within OnEndLabelEdit does nothing and the cell is written once.
void CellEditState::Begin(CGridListCtrl* editedGrid, int editedRow, int editedColumn,
                            const QString& text) {
  grid = editedGrid;
  row = editedRow;
  column = editedColumn;
  cancelled = false;
  savedText = text;
  open = true;
}

void CellEditState::End(const QString& currentText) {
  if (!open) return;
  open = false;
  if (grid == nullptr) return;
  CellEditRecord record;
  record.row = row;
  record.column = column;
  record.hasText = true;
  record.text = cancelled ? savedText : currentText;
  grid->OnEndLabelEdit(record);
}
