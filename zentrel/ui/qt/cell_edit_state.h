// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointer>
#include <QString>

#include "zentrel/ui/qt/grid_owner.h"

class CGridListCtrl;

// What a cell editor remembers of the edit it is running, and how every
// edit ends: once, with the saved text after Esc and the editor's text
// otherwise, written back through the grid's end-of-edit notification.
struct CellEditState {
  void Begin(CGridListCtrl* editedGrid, int editedRow, int editedColumn, const QString& text);
  // Ends the open edit; does nothing when none is open.
  void End(const QString& currentText);
  bool IsOpen() const { return open; }

  int row = -1;
  int column = -1;
  bool cancelled = false;
  QString savedText;
  // The grid of the open edit; it may go away while the editor lives on.
  QPointer<CGridListCtrl> grid;

 private:
  bool open = false;
};
