// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

// Fills `table` with the cells under the column headers; row labels may be
// empty (no row headers, the first column then left-aligned); rows in
// `boldRows` are bold.
void FillTextTable(QTableWidget& table, const std::vector<std::string>& columnHeaders,
                   const std::vector<std::string>& rowLabels,
                   const std::vector<std::vector<std::string>>& cells,
                   const std::set<int>& boldRows);

// A window of one table of texts under a title: the confusion matrix and
// the comparison of the classifiers.
class CTableWindow final : public QWidget {
  Q_OBJECT

 public:
  CTableWindow(const QString& windowTitle, QWidget* parent);

  // Row labels may be empty (no row headers); rows in `boldRows` are bold.
  void ShowTable(const std::string& title, const std::vector<std::string>& columnHeaders,
                 const std::vector<std::string>& rowLabels,
                 const std::vector<std::vector<std::string>>& cells,
                 const std::set<int>& boldRows = {});

  // A second table under the first, with its own title above it (the
  // scores under the confusion matrix); made at its first use.
  void ShowLowerTable(const std::string& title, const std::vector<std::string>& columnHeaders,
                      const std::vector<std::vector<std::string>>& cells);
  // A part of the window's own under the tables (cross-validation).
  void AddPart(QWidget* part);
  // A line of the window's own under the title (the comparison's progress).
  void AddBar(QWidget* bar);

  QLabel* Title() const { return title; }
  QTableWidget* Table() const { return table; }
  QLabel* LowerTitle() const { return lowerTitle; }
  QTableWidget* LowerTable() const { return lowerTable; }

 private:
  QLabel* title = nullptr;
  QTableWidget* table = nullptr;
  QLabel* lowerTitle = nullptr;
  QTableWidget* lowerTable = nullptr;
};
