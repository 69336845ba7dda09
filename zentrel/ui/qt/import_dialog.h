// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>
#include <string>

#include "zentrel/tables/import_preview.h"
#include "zentrel/tables/survey_import.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

// The import step of "zentrel TABLE": the table's first rows, its
// separator (found from its first lines, changeable), the class column,
// the columns to keep with what each tells about the class (the 13 that
// tell most ticked), and how a numeric class is binned. Accepted, it gives
// the import's options.
class CImportDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit CImportDialog(const std::string& tablePath, QWidget* parent = nullptr);

  // What the import is asked to do, as the dialog stands.
  SurveyImportOptions Options() const;
  // The table could be read with the separator and class chosen.
  bool Readable() const { return preview.error.empty(); }

  QComboBox* SeparatorBox() const { return separatorBox; }
  QComboBox* ClassBox() const { return classBox; }
  QListWidget* ColumnList() const { return columnList; }
  QTableWidget* RowsTable() const { return rows; }
  QLabel* Note() const { return note; }

  void accept() override;

 protected:
  // Enter imports once the key is up again, so that its release does not
  // reach the Data dialog that opens next, whose Enter ends the program.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // Reads the table again with the separator and class chosen.
  void Reread(bool classChanged);
  void ShowPreview();
  void UpdateNote();

  const std::string tablePath;
  ImportPreview preview;
  bool separatorChosen = false;
  bool enterDown = false;
  QComboBox* separatorBox = nullptr;
  QComboBox* classBox = nullptr;
  QListWidget* columnList = nullptr;
  QTableWidget* rows = nullptr;
  QLabel* note = nullptr;
};
