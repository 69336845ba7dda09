// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>

#include "vorlix/tables/import_choices.h"

namespace window {

// Which columns of a table go on the axes, which column holds the classes
// and which two classes become the plane's green and blue points, with the
// table's first rows shown below. Every control is reached with Tab, Enter
// imports, Esc cancels.
class ImportDialog : public QDialog {
  Q_OBJECT

 public:
  ImportDialog(QWidget* parent, const ImportChoices& choices);

  // What the user chose; the defaults until then.
  PlaneImportOptions Options() const;

  QComboBox* XColumn() const { return xColumn; }
  QComboBox* YColumn() const { return yColumn; }
  QComboBox* ClassColumn() const { return classColumn; }
  QComboBox* FirstClass() const { return firstClass; }
  QComboBox* SecondClass() const { return secondClass; }

 private:
  void FillClasses();
  void CheckChoice();

  ImportChoices choices;
  QComboBox* xColumn = nullptr;
  QComboBox* yColumn = nullptr;
  QComboBox* classColumn = nullptr;
  QComboBox* firstClass = nullptr;
  QComboBox* secondClass = nullptr;
  QLabel* problem = nullptr;
  QPushButton* importButton = nullptr;
  QTableWidget* firstRows = nullptr;
};

}  // namespace window
