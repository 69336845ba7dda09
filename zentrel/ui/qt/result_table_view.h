// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QTableWidget>
#include <string>

#include "zentrel/ui/core/result_table.h"

class QPushButton;

// A table of results a user can take away: Ctrl+C (or Copy) puts it on
// the clipboard as tab-separated text, Save writes it as CSV. Both come
// from the core's table that the cells show, not from the widget's texts.
class CResultTable final : public QTableWidget {
  Q_OBJECT

 public:
  // `fileName` is the name Save offers, such as "confusion.csv".
  CResultTable(const QString& fileName, QWidget* parent);

  void ShowResult(const ResultTable& table);
  const ResultTable& Result() const { return result; }

  // What Copy takes: the selected cells where some but not all are
  // selected, otherwise the whole table under its header.
  std::string CopiedText() const;
  void CopyToClipboard() const;
  // Asks where, then writes the CSV; a failed write is told in a box.
  void Save();

  // Copy and Save beside each other, for the owner to lay out under the
  // table; disabled while the table is empty.
  QWidget* Buttons() const { return buttons; }
  QPushButton* CopyButton() const { return copyButton; }
  QPushButton* SaveButton() const { return saveButton; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const QString fileName;
  ResultTable result;
  QWidget* buttons = nullptr;
  QPushButton* copyButton = nullptr;
  QPushButton* saveButton = nullptr;
};
