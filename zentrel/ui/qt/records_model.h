// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zentrel/data/survey_record.h"

class CDataDlg;

// The records list's rows, read from the dialog's record table as the view
// asks for them: nothing is copied per cell, so a million records open at
// once. The check boxes are the model's own bytes, filled from the
// records' enabled flags and never read back into them.
class CRecordsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The dialog lends its labels and records; it must outlive the model.
  explicit CRecordsModel(const CDataDlg& dialog, QObject* parent = nullptr);

  // The 14 columns, headed by the question texts.
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts);
  // `rowCount` rows, all ticked.
  void ShowRecords(int rowCount);
  // Every existing row's box shows its record's enabled byte.
  void ShowEnabledFlags(const SurveyRecord* records, int recordCount);
  // The colour behind the cells' texts; changing it repaints nothing.
  void SetTextBackground(const QColor& color) { textBackground = color; }
  bool IsChecked(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  const CDataDlg& dialog;
  QStringList headers;
  std::vector<uint8_t> checks;
  QColor textBackground;
};
