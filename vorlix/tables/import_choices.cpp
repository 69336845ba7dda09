// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/tables/import_choices.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "shared/c_format.h"
#include "shared/tables/table_file.h"

namespace {

// As many rows as the plane could hold points of, like the import itself.
constexpr int kMaxRows = 100000000;

std::string CellText(const TableColumn& column, int row) {
  if (!column.manyValues) {
    const uint8_t index = column.IndexAt(row);
    return index == MISSING_VALUE ? "?" : column.values[index];
  }
  const double number = column.NumberAt(row);
  return std::isnan(number) ? "?" : CFormat("%g", number);
}

// The column's values, the most frequent first (the first met of equal counts).
std::vector<std::string> ByFrequency(const TableColumn& column) {
  if (column.manyValues) return {};
  std::vector<size_t> order(column.values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return column.valueCounts[a] > column.valueCounts[b];
  });
  std::vector<std::string> values;
  for (const size_t i : order) values.push_back(column.values[i]);
  return values;
}

}  // namespace

bool ReadImportChoices(const std::string& tablePath, ImportChoices* choices, std::string* error) {
  const auto table = std::make_unique<Table>();
  if (!ReadTableFile(tablePath, kMaxRows, table.get(), error)) return false;
  *choices = ImportChoices{};
  for (const TableColumn& column : table->columns) {
    choices->columns.push_back(column.name);
    choices->numeric.push_back(column.IsNumeric());
    choices->classes.push_back(ByFrequency(column));
  }
  for (int r = 0; r < std::min(table->rowCount, IMPORT_PREVIEW_ROWS); ++r) {
    std::vector<std::string> row;
    for (const TableColumn& column : table->columns) row.push_back(CellText(column, r));
    choices->firstRows.push_back(row);
  }
  // The import's own defaults: the last column's classes, the two most
  // frequent, against the first two numeric columns before it.
  if (table->columns.empty()) return true;
  const size_t classColumn = table->columns.size() - 1;
  PlaneImportOptions& defaults = choices->defaults;
  defaults.className = table->columns[classColumn].name;
  std::vector<std::string> numericNames;
  for (size_t i = 0; i < classColumn; ++i) {
    if (choices->numeric[i]) numericNames.push_back(table->columns[i].name);
  }
  if (numericNames.size() >= 2) {
    defaults.xName = numericNames[0];
    defaults.yName = numericNames[1];
  }
  const std::vector<std::string>& classes = choices->classes[classColumn];
  if (classes.size() >= 2) defaults.classes = {classes[0], classes[1]};
  return true;
}
