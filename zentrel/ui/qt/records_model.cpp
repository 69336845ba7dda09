// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/records_model.h"

#include <algorithm>

#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/qt/latin1_text.h"

// Shows the survey records as a table whose first column carries a check box. Cell text is not
// stored here but asked from the dialog each time a view wants it. The model keeps only the header
// texts, whose number is the column count, and `checks`, whose size is the row count. ShowRecords
// must come before ShowEnabledFlags, because it resizes `checks` and ticks every box.
CRecordsModel::CRecordsModel(const CDataDlg& dialog, QObject* parent)
    : QAbstractTableModel(parent), dialog(dialog), textBackground(240, 240, 240) {}

void CRecordsModel::ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) {
  beginResetModel();
  headers.clear();
  for (const std::string& text : questionTexts) headers.push_back(ToQt(text));
  endResetModel();
}

void CRecordsModel::ShowRecords(int rowCount) {
  beginResetModel();
  // A negative count gives an empty table; a count of 3 gives three ticked rows.
  checks.assign(static_cast<size_t>(std::max(0, rowCount)), 1);
  endResetModel();
}

void CRecordsModel::ShowEnabledFlags(const SurveyRecord* records, int recordCount) {
  // With 5 records and 3 rows only the first 3 are read; with fewer records than rows, the
  // remaining boxes stay as they were.
  const int rows = std::min(recordCount, static_cast<int>(checks.size()));
  if (rows <= 0) return;
  for (int r = 0; r < rows; ++r) checks[r] = records[r].enabled != 0 ? 1 : 0;
  Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0), {Qt::CheckStateRole});
}

bool CRecordsModel::IsChecked(int row) const {
  return row >= 0 && row < static_cast<int>(checks.size()) && checks[row] != 0;
}

int CRecordsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells in a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(checks.size());
}

int CRecordsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers.size());
}

QVariant CRecordsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(dialog.RecordCellText(index.row(), index.column()));
    case Qt::CheckStateRole:
      // An empty value, unlike Unchecked, makes the view draw no box at all.
      if (index.column() != 0) return {};
      return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
      return textBackground;
    default:
      return {};
  }
}

QVariant CRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headers.size()) return {};
  if (role == Qt::DisplayRole) return headers[section];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags CRecordsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Without this flag the view would not pass clicks on the box to setData.
  if (index.column() == 0) itemFlags |= Qt::ItemIsUserCheckable;
  return itemFlags;
}

bool CRecordsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // A box ticked by hand changes what it shows, never the record.
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
  checks[index.row()] = value.toInt() == Qt::Checked ? 1 : 0;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}
