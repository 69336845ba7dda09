// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringList>

// What an end-of-edit notification carries: the cell and the text the edit
// left. `hasText` is the record's text mask; without it the cell keeps its
// text.
struct CellEditRecord {
  int row = -1;
  int column = -1;
  bool hasText = false;
  QString text;
};

// The window a CGridListCtrl asks and tells about its cells (its parent in
// the platform's terms). Both calls are synchronous and their results are
// not read.
class CGridOwner {
 public:
  virtual ~CGridOwner() = default;
  // WM_GRID_GETCHOICES: fills `choices`, handed over empty, with the entries
  // of the drop-down about to open on `column`, in display order. The row
  // is the grid's current (focused and selected) row.
  virtual void OnGridGetChoices(int column, QStringList& choices) = 0;
  // WM_GRID_CELLCHANGED: the grid has written a cell's new text.
  virtual void OnGridCellChanged(int gridId, const CellEditRecord& record) = 0;
};
