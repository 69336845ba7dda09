// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/result_table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/save_file_choice.h"

// Keeps a copy of the result and shows it in read-only cells; copying and saving build their text
// from that copy, so it must always match what the cells show. ShowResult replaces both together,
// and the Copy and Save buttons follow it: they work only while the result has a header. Rows keep
// their index between result and widget, but columns are shifted by one when the first cell of
// each row is its label.
CResultTable::CResultTable(const QString& fileName, QWidget* parent)
    : QTableWidget(parent), fileName(fileName) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  buttons = new QWidget(parent);
  copyButton = new QPushButton(QStringLiteral("Copy"), buttons);
  copyButton->setToolTip(QStringLiteral("Put the table on the clipboard as tab-separated text (Ctrl+C)"));
  saveButton = new QPushButton(QStringLiteral("Save as CSV..."), buttons);
  saveButton->setToolTip(QStringLiteral("Write the table into a CSV file"));
  for (QPushButton* button : {copyButton, saveButton}) {
    // An auto-default button would be pressed by Enter when the table stands in a dialog.
    button->setAutoDefault(false);
    button->setEnabled(false);
  }
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(copyButton);
  row->addWidget(saveButton);
  connect(copyButton, &QPushButton::clicked, this, &CResultTable::CopyToClipboard);
  connect(saveButton, &QPushButton::clicked, this, &CResultTable::Save);
}

void CResultTable::ShowResult(const ResultTable& table) {
  result = table;
  clear();
  const int labelColumns = table.labelledRows ? 1 : 0;
  // Labels go into the vertical header, not into a column: a labelled result with four header
  // texts gives three columns, and column 0 shows cell 1 of each row. The lower bound keeps an
  // empty labelled header from asking for -1 columns.
  const int columns = std::max(0, static_cast<int>(table.header.size()) - labelColumns);
  setColumnCount(columns);
  setRowCount(static_cast<int>(table.rows.size()));
  QStringList headers;
  for (size_t c = labelColumns; c < table.header.size(); ++c) headers.push_back(ToQt(table.header[c]));
  setHorizontalHeaderLabels(headers);
  verticalHeader()->setVisible(table.labelledRows);
  for (int r = 0; r < rowCount(); ++r) {
    const std::vector<std::string>& cells = table.rows[r];
    if (table.labelledRows && !cells.empty()) {
      setVerticalHeaderItem(r, new QTableWidgetItem(ToQt(cells[0])));
    }
    // A row shorter than the header leaves its last cells without an item; cells beyond the header
    // are not shown.
    for (int c = 0; c < columns && c + labelColumns < static_cast<int>(cells.size()); ++c) {
      auto* item = new QTableWidgetItem(ToQt(cells[c + labelColumns]));
      // Names stand left, figures right.
      item->setTextAlignment(c == 0 && !table.labelledRows ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
      if (table.boldRows.count(r) != 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      setItem(r, c, item);
    }
  }
  resizeColumnsToContents();
  copyButton->setEnabled(!table.header.empty());
  saveButton->setEnabled(!table.header.empty());
}

std::string CResultTable::CopiedText() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  const int labelColumns = result.labelledRows ? 1 : 0;
  if (ranges.size() == 1) {
    const QTableWidgetSelectionRange& range = ranges.front();
    // Contiguous selection gives one range at most. None, or one that covers the whole widget,
    // falls through to the full text below.
    const bool everything = range.topRow() == 0 && range.leftColumn() == 0 &&
                            range.bottomRow() == rowCount() - 1 &&
                            range.rightColumn() == columnCount() - 1;
    if (!everything) {
      // Back from widget columns to the result's: with labelled rows, selected columns 0 to 1 are
      // the result's 1 to 2.
      return TabSeparatedCells(result, range.topRow(), range.leftColumn() + labelColumns,
                               range.bottomRow(), range.rightColumn() + labelColumns);
    }
  }
  return TabSeparatedText(result);
}

void CResultTable::CopyToClipboard() const {
  QApplication::clipboard()->setText(ToQt(CopiedText()));
}

void CResultTable::Save() {
  const QString path = ChooseSavePath(window(), QStringLiteral("Save as CSV"), fileName,
                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  const QByteArray name = QFile::encodeName(path);
  // The CSV bytes are written as they are, without the conversion to Qt text that the clipboard
  // needs. A failure has already been told in there, so the returned value is not needed.
  SaveFileOrTell(window(), std::string(name.constData(), static_cast<size_t>(name.size())),
                 CsvText(result));
}

void CResultTable::keyPressEvent(QKeyEvent* event) {
  // Taken before the base class sees it, whose own Copy would put only the current cell on the
  // clipboard.
  if (event->matches(QKeySequence::Copy)) {
    CopyToClipboard();
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}
