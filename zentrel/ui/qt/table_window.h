// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>
#include <string>

#include "zentrel/ui/core/result_table.h"

class CResultTable;
class QLabel;
class QPushButton;

// A window of one table of results under a title, with Copy and Save
// under it: the confusion matrix and the comparison of the classifiers.
class CTableWindow final : public QWidget {
  Q_OBJECT

 public:
  // `fileName` is what Save offers for the table, `lowerFileName` for the
  // second one.
  CTableWindow(const QString& windowTitle, const QString& fileName, const QString& lowerFileName,
               QWidget* parent);

  void ShowTable(const std::string& title, const ResultTable& table);

  // A second table under the first, with its own title above it (the
  // scores under the confusion matrix); made at its first use.
  void ShowLowerTable(const std::string& title, const ResultTable& table);
  // A part of the window's own under the tables (cross-validation).
  void AddPart(QWidget* part);
  // A line of the window's own under the title (the comparison's progress).
  void AddBar(QWidget* bar);
  // A button of the window's own, left of the first table's Copy and Save.
  QPushButton* AddButton(const QString& text);

  // Widens the window to show every column of its tables, within the
  // screen; only when what they need has changed since, so a width the
  // user gave stays until the tables change shape.
  void FitTablesWidth();
  // Bounds the window to its screen's free room and moves it back within it.
  void KeepOnScreen();

  QLabel* Title() const { return title; }
  CResultTable* Table() const { return table; }
  QLabel* LowerTitle() const { return lowerTitle; }
  CResultTable* LowerTable() const { return lowerTable; }

 private:
  const QString lowerFileName;
  QLabel* title = nullptr;
  CResultTable* table = nullptr;
  QLabel* lowerTitle = nullptr;
  CResultTable* lowerTable = nullptr;
  int fittedWidth = 0;
};
