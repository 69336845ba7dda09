// SPDX-License-Identifier: BSD-3-Clause
// A CSV file with a header row into a Table.
#include <cerrno>

#include "shared/file_calls.h"
#include "shared/tables/csv_layout.h"
#include "shared/tables/csv_pieces.h"
#include "shared/tables/csv_reader.h"
#include "shared/tables/table_file.h"

// Fills a Table from a CSV file whose first record names the columns. ReadCsvTable opens the file
// and settles the layout, and ReadCsvRecords turns the header into columns, then offers the rows
// to ReadCsvRowsInPieces. When that declines, the same reader, still just past the header, reads
// them one by one. Failures return false with a message in `error`, those of a record with its
// line.
bool IsMissingCsvValue(std::string_view text) {
  switch (text.size()) {
    case 0: return true;
    case 1: return text[0] == '?';
    case 2: return text[0] == 'N' && text[1] == 'A';
    default: return false;
  }
}

namespace {

// Expects the two counts to differ; equal ones would read as "too many".
std::string FieldCountProblem(size_t got, size_t wanted) {
  return std::string(got < wanted ? "too few" : "too many") + " fields: " +
         std::to_string(got) + " where the header names " + std::to_string(wanted);
}

// A header of one column that holds another separator than the one read
// with names it.
std::string SeparatorHint(const std::vector<TableColumn>& header, char separator) {
  // With a comma as separator, the header "a;b" is one column whose name holds the semicolon, so
  // the hint names that.
  if (header.size() != 1) return "";
  for (const char other : {',', ';', '\t'}) {
    if (other != separator && header[0].name.find(other) != std::string::npos) {
      return other == '\t' ? " (is the table separated by tabs?)"
                            : std::string(" (is the table separated by \"") + other + "\"?)";
    }
  }
  return "";
}

}  // namespace

bool ReadCsvTable(const std::string& path, int maxRows, Table* table, std::string* error,
                  char separator) {
  CsvReader reader;
  if (!reader.Open(path)) return CannotReadTable(path, errno, error);
  const CsvLayout layout = DetectCsvLayout(CsvHead(path), separator);
  reader.SetSeparator(layout.separator);
  return ReadCsvRecords(reader, path, maxRows, table, error, layout);
}

bool CannotReadTable(const std::string& path, int errorNumber, std::string* error) {
  *error = "cannot read " + path + ": " + FileErrorText(errorNumber);
  return false;
}

bool ReadCsvRecords(CsvReader& reader, const std::string& path, int maxRows, Table* table,
                    std::string* error, const CsvLayout& layout) {
  const auto fail = [&](const std::string& what) {
    *error = path + ":" + std::to_string(reader.RecordLine()) + ": " + what;
    return false;
  };
  std::vector<std::string> fields;
  CsvReader::Outcome outcome = reader.ReadRecord(&fields);
  if (outcome == CsvReader::Outcome::Error) return fail(reader.Problem());
  // Comes before the End check because a failed read also looks like the end, and would be
  // reported as a missing header.
  if (reader.ReadError() != 0) return CannotReadTable(path, reader.ReadError(), error);
  if (outcome == CsvReader::Outcome::End) {
    *error = path + ": the file holds no header row";
    return false;
  }
  table->memory.fileBytes = reader.BytesRead();
  table->memory.fileSize = reader.FileSize();
  const uint64_t dataStart = reader.BytesRead();
  // Counted against the table's allowance before the memory is reserved.
  if (!table->memory.Take(fields.size() * sizeof(TableColumn))) {
    return fail(TABLE_TOO_LARGE_PROBLEM);
  }
  table->columns.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    TableColumn column;
    // The header "a,,c" names its second column "column 2".
    column.name = fields[i].empty() ? "column " + std::to_string(i + 1) : fields[i];
    if (!AddTableColumn(table, std::move(column))) return fail(TABLE_TOO_LARGE_PROBLEM);
  }
  // The pieces read through descriptors of their own with pread, so this reader has not moved if
  // they give up.
  if (ReadCsvRowsInPieces(reader, dataStart, maxRows, layout, table)) return true;
  std::string problem;
  while ((outcome = reader.ReadRecord(&fields)) == CsvReader::Outcome::Record) {
    // Only a record beyond the limit marks the table truncated: with maxRows 3, a file of exactly
    // three rows reaches End instead. This comes before the field count, so a wrong count in that
    // extra record is no error.
    if (table->rowCount == maxRows) {
      table->truncated = true;
      return true;
    }
    table->memory.fileBytes = reader.BytesRead();
    // One more than rowCount, as fileBytes already includes the record just read.
    table->memory.ExpectRows(table->rowCount + 1, dataStart, maxRows);
    // Checked before a value is added, so each field has its column and the columns stay equally
    // long.
    if (fields.size() != table->columns.size()) {
      return fail(FieldCountProblem(fields.size(), table->columns.size()) +
                  SeparatorHint(table->columns, layout.separator));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (layout.decimalComma) fields[i] = WithDecimalPoint(fields[i]);
      if (!AddColumnValue(table->columns[i], fields[i], IsMissingCsvValue(fields[i]),
                          table->memory, &problem)) {
        return fail(problem);
      }
    }
    ++table->rowCount;
  }
  if (outcome == CsvReader::Outcome::Error) return fail(reader.Problem());
  // Without this, rows cut short by a failed read would pass for the whole table.
  if (reader.ReadError() != 0) return CannotReadTable(path, reader.ReadError(), error);
  return true;
}
