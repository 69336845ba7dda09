// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/table_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "zentrel/ui/qt/latin1_text.h"

CTableWindow::CTableWindow(const QString& windowTitle, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setWindowTitle(windowTitle);
  title = new QLabel(this);
  title->setWordWrap(true);
  table = new QTableWidget(this);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::ContiguousSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(table, 1);
  resize(760, 360);
}

void FillTextTable(QTableWidget& table, const std::vector<std::string>& columnHeaders,
               const std::vector<std::string>& rowLabels,
               const std::vector<std::vector<std::string>>& cells, const std::set<int>& boldRows) {
  table.clear();
  table.setColumnCount(static_cast<int>(columnHeaders.size()));
  table.setRowCount(static_cast<int>(cells.size()));
  QStringList headers;
  for (const std::string& header : columnHeaders) headers.push_back(ToQt(header));
  table.setHorizontalHeaderLabels(headers);
  QStringList labels;
  for (const std::string& label : rowLabels) labels.push_back(ToQt(label));
  table.verticalHeader()->setVisible(!rowLabels.empty());
  if (!rowLabels.empty()) table.setVerticalHeaderLabels(labels);
  for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
    for (int c = 0; c < static_cast<int>(cells[r].size()); ++c) {
      auto* item = new QTableWidgetItem(ToQt(cells[r][c]));
      item->setTextAlignment(c == 0 && rowLabels.empty() ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
      if (boldRows.count(r) != 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      table.setItem(r, c, item);
    }
  }
  table.resizeColumnsToContents();
}

void CTableWindow::ShowLowerTable(const std::string& titleText,
                                  const std::vector<std::string>& columnHeaders,
                                  const std::vector<std::vector<std::string>>& cells) {
  if (lowerTable == nullptr) {
    lowerTitle = new QLabel(this);
    lowerTitle->setWordWrap(true);
    lowerTable = new QTableWidget(this);
    lowerTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lowerTable->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout()->addWidget(lowerTitle);
    static_cast<QVBoxLayout*>(layout())->addWidget(lowerTable, 1);
    resize(width(), height() + 240);
  }
  lowerTitle->setText(ToQt(titleText));
  FillTextTable(*lowerTable, columnHeaders, {}, cells, {});
}

void CTableWindow::AddPart(QWidget* part) {
  static_cast<QVBoxLayout*>(layout())->addWidget(part);
  resize(width(), height() + 320);
}

void CTableWindow::AddBar(QWidget* bar) {
  static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(title) + 1, bar);
}

void CTableWindow::ShowTable(const std::string& titleText,
                             const std::vector<std::string>& columnHeaders,
                             const std::vector<std::string>& rowLabels,
                             const std::vector<std::vector<std::string>>& cells,
                             const std::set<int>& boldRows) {
  title->setText(ToQt(titleText));
  FillTextTable(*table, columnHeaders, rowLabels, cells, boldRows);
}
