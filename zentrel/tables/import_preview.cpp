// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/import_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "shared/tables/table_file.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/tables/column_choice.h"
#include "zentrel/tables/column_coding.h"

namespace {

// The attribute columns as the import bins them; the class fewer.
constexpr int kAttributeBins = 10;
constexpr int kClassBins = 9;

// A column with manyValues set is read through its numbers, the others through their value index;
// a missing value gives "" either way.
std::string ValueText(const TableColumn& column, int row) {
  if (column.manyValues) {
    const double number = column.NumberAt(row);
    return std::isnan(number) ? "" : ShortestNumberText(number);
  }
  const uint8_t index = column.valueIndex[static_cast<size_t>(row)];
  return index == MISSING_VALUE ? "" : column.values[index];
}

// Lowers ASCII letters by hand, so "DATA.ARFF" matches whatever the locale; a path under five
// characters cannot match.
bool EndsWithArff(const std::string& path) {
  std::string end = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".arff";
}

}  // namespace

// Works in one pass over the table: the class column is coded first, since the gain of each other
// column is measured against its codes. A failure may leave the preview partly filled, with the
// reason in its error.
bool PreviewImport(const std::string& path, char separator, const std::string& className,
                   ImportPreview* preview) {
  *preview = ImportPreview{};
  if (!EndsWithArff(path)) preview->layout = DetectCsvLayout(CsvHead(path), separator);
  const auto table = std::make_unique<Table>();
  if (!ReadTableFile(path, MAX_RECORDS, table.get(), &preview->error,
                     preview->layout.separator)) {
    return false;
  }
  const int count = static_cast<int>(table->columns.size());
  if (count < 2) {
    preview->error = path + ": a table of one column has nothing to tell its class from";
    return false;
  }
  preview->classIndex = count - 1;
  if (!className.empty()) preview->classIndex = table->ColumnNamed(className);
  if (preview->classIndex < 0) {
    preview->error = path + ": no column is named \"" + className + "\"";
    return false;
  }
  for (int r = 0; r < std::min(PREVIEW_ROWS, table->rowCount); ++r) {
    std::vector<std::string> row;
    for (const TableColumn& column : table->columns) row.push_back(ValueText(column, r));
    preview->firstRows.push_back(std::move(row));
  }
  const TableColumn& classSource = table->columns[static_cast<size_t>(preview->classIndex)];
  preview->classNumeric = classSource.IsNumeric();
  CodedColumn classColumn;
  std::string problem;
  // A class that cannot be coded is not reported until the columns have been listed, so the caller
  // still gets their names and kinds, all with gain 0.
  const bool classCoded =
      CodeColumn(classSource, table->rowCount, kClassBins, &classColumn, &problem);
  std::vector<CodedColumn> coded;
  std::vector<size_t> codedIndex;
  for (int i = 0; i < count; ++i) {
    const TableColumn& source = table->columns[static_cast<size_t>(i)];
    ImportColumn column;
    column.name = source.name;
    column.numeric = source.IsNumeric();
    column.unusable = source.Unusable();
    // With classCoded false, no column here is coded, so `problem` still holds the reason the
    // class failed when it is reported below.
    if (i != preview->classIndex && classCoded && !column.unusable) {
      CodedColumn codedColumn;
      if (CodeColumn(source, table->rowCount, kAttributeBins, &codedColumn, &problem)) {
        column.gain = InformationGain(codedColumn, classColumn);
        coded.push_back(std::move(codedColumn));
        // `coded` skips the class and columns that failed, so its positions differ from the
        // table's. With the class at 0 and column 2 unusable, codedIndex is {1, 3}, and position 1
        // of `coded` means table column 3.
        codedIndex.push_back(static_cast<size_t>(i));
      }
    }
    preview->columns.push_back(std::move(column));
  }
  if (!classCoded) {
    preview->error = path + ": " + problem;
    return false;
  }
  // The choice is made among the coded columns, so each k must go through codedIndex to reach its
  // entry in the preview.
  for (const size_t k : ColumnsTellingMost(coded, classColumn, ATTRIBUTE_COUNT - 1)) {
    preview->columns[codedIndex[k]].suggested = true;
  }
  return true;
}
