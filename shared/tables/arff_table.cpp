// SPDX-License-Identifier: BSD-3-Clause
// An ARFF file (attribute-relation file format) into a Table.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string_view>
#include <vector>

#include "shared/tables/table_file.h"
#include "shared/text_file.h"

namespace {

// Reads an ARFF file line by line into a Table. Header lines each add a column through
// ReadAttribute; after @data, each line goes through ReadDataRow, which hands one value to each
// column in order. Names, nominal values and row values all go through ReadToken, which moves a
// shared position along the line and leaves the separator for its caller to judge. The helpers put
// a bare reason into problem, and ReadArffTable adds the path and line number. ReadTableFile
// chooses between this reader and the CSV one by the file's ending.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// May leave *at equal to line.size(), so callers test the bound before they index.
void SkipSpaces(std::string_view line, size_t* at) {
  while (*at < line.size() && IsSpace(line[*at])) ++*at;
}

char Unescaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    default: return c;
  }
}

// One name or value at *at: in single or double quotes (a backslash escapes
// the next character), or bare up to a space, comma or brace. *quoted tells
// which, so that a quoted "?" is a value, not a missing one. The token is a
// view into the line, or into *unescaped when it held escapes.
bool ReadToken(std::string_view line, size_t* at, std::string_view* token,
               std::string* unescaped, bool* quoted, std::string* problem) {
  SkipSpaces(line, at);
  *quoted = *at < line.size() && (line[*at] == '\'' || line[*at] == '"');
  if (*quoted) {
    const char quote = line[(*at)++];
    const size_t begin = *at;
    bool escaped = false;
    size_t end = begin;
    for (;; ++end) {
      if (end >= line.size()) {
        *problem = "a quoted value has no closing quote";
        return false;
      }
      if (line[end] == quote) break;
      if (line[end] == '\\' && end + 1 < line.size()) {
        escaped = true;
        ++end;
      }
    }
    *at = end + 1;
    *token = line.substr(begin, end - begin);
    if (escaped) {
      unescaped->clear();
      unescaped->reserve(end - begin);
      for (size_t i = begin; i < end; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < end) c = Unescaped(line[++i]);
        unescaped->push_back(c);
      }
      *token = *unescaped;
    }
  } else {
    const size_t begin = *at;
    while (*at < line.size() && !IsSpace(line[*at]) && line[*at] != ',' && line[*at] != '{' &&
           line[*at] != '}') {
      ++*at;
    }
    *token = line.substr(begin, *at - begin);
  }
  SkipSpaces(line, at);
  return true;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The keyword must be given in lower case, since only the line is lowered. The check on the next
// character keeps "@database" from passing as "@data".
bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  return line.size() >= keyword.size() && Lower(line.substr(0, keyword.size())) == keyword &&
         (line.size() == keyword.size() || IsSpace(line[keyword.size()]));
}

// The index of the first of `values` that an earlier one repeats, or -1:
// found by sorting their indexes, not by holding each against the others.
long FirstRepeat(const std::vector<std::string_view>& values, TableMemory& memory,
                 bool* tooLarge) {
  *tooLarge = !memory.Take(TableMemory::Held(values.size() * sizeof(uint32_t)));
  if (*tooLarge) return -1;
  std::vector<uint32_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return values[a] != values[b] ? values[a] < values[b] : a < b;
  });
  long first = -1;
  for (size_t i = 1; i < order.size(); ++i) {
    if (values[order[i]] == values[order[i - 1]] && (first < 0 || order[i] < first) &&
        (i < 2 || values[order[i - 2]] != values[order[i]])) {
      first = order[i];
    }
  }
  memory.Give(TableMemory::Held(values.size() * sizeof(uint32_t)));
  return first;
}

// The declared values "{a, b, 'c d'}" of a nominal attribute. A value
// declared twice is named before any later fault of the list.
bool ReadNominalValues(std::string_view line, size_t at, TableColumn& column, Table* table,
                       std::string* problem) {
  ++at;  // the opening brace
  std::string_view value;
  std::string unescaped;
  bool quoted = false;
  // Views into the line, or into a copy of each value that held escapes.
  std::vector<std::string_view> declared;
  std::deque<std::string> escapedValues;
  bool listEnded = false;
  for (;;) {
    if (!ReadToken(line, &at, &value, &unescaped, &quoted, problem)) break;
    if (!value.empty() || quoted) {
      if (!table->memory.MakeRoom(declared)) {
        *problem = TABLE_TOO_LARGE_PROBLEM;
        return false;
      }
      if (value.data() == unescaped.data()) value = escapedValues.emplace_back(unescaped);
      declared.push_back(value);
    }
    if (at < line.size() && line[at] == ',') {
      ++at;
      continue;
    }
    listEnded = at < line.size() && line[at] == '}';
    if (!listEnded) *problem = "the list of values has no closing brace";
    break;
  }
  bool tooLarge = false;
  const long repeat = FirstRepeat(declared, table->memory, &tooLarge);
  if (tooLarge) *problem = TABLE_TOO_LARGE_PROBLEM;
  if (repeat >= 0) *problem = "value " + QuotedText(declared[repeat]) + " is declared twice";
  if (!listEnded || tooLarge || repeat >= 0) return false;
  if (declared.size() > static_cast<size_t>(MAX_COLUMN_VALUES)) {
    // Kept as nothing: a column no workbench can use, refused when it is used.
    column.manyValues = true;
    column.allNumbers = false;
    declared.clear();
  }
  // Looked up as the rows come.
  for (const std::string_view text : declared) {
    if (column.AddValue(text, table->memory) < 0) {
      *problem = TABLE_TOO_LARGE_PROBLEM;
      return false;
    }
  }
  column.valueCounts.assign(column.values.size(), 0);
  column.valueNumbers.resize(column.values.size());
  for (size_t i = 0; i < column.values.size(); ++i) {
    if (!ReadNumber(column.values[i], &column.valueNumbers[i])) column.allNumbers = false;
  }
  return true;
}

bool ReadAttribute(std::string_view line, TableColumn& column, Table* table,
                   std::string* problem) {
  size_t at = std::string_view("@attribute").size();
  bool quoted = false;
  std::string_view name;
  std::string unescaped;
  if (!ReadToken(line, &at, &name, &unescaped, &quoted, problem)) return false;
  if (name.empty()) {
    *problem = "an attribute without a name";
    return false;
  }
  column.name = name;
  if (at < line.size() && line[at] == '{') {
    column.type = ColumnType::Nominal;
    return ReadNominalValues(line, at, column, table, problem);
  }
  size_t end = at;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  const std::string type = Lower(line.substr(at, std::min<size_t>(end - at, 16)));
  if (type == "numeric" || type == "real" || type == "integer") {
    column.type = ColumnType::Numeric;
  } else if (type == "string" || type == "date") {
    column.type = ColumnType::Text;
    column.allNumbers = false;
  } else if (type == "relational") {
    *problem = "relational attributes are not read";
    return false;
  } else {
    *problem = "unknown attribute type " + QuotedText(line.substr(at));
    return false;
  }
  return true;
}

bool ReadDataRow(std::string_view line, Table* table, std::string* unescaped,
                 std::string* problem) {
  if (line[0] == '{') {
    *problem = "sparse data rows are not read";
    return false;
  }
  size_t at = 0;
  size_t count = 0;
  bool quoted = false;
  std::string_view value;
  const size_t wanted = table->columns.size();
  for (;;) {
    if (!ReadToken(line, &at, &value, unescaped, &quoted, problem)) return false;
    if (count < wanted) {
      const bool missing = !quoted && value == "?";
      if (!AddColumnValue(table->columns[count], value, missing, table->memory, problem)) {
        return false;
      }
    }
    ++count;
    if (at < line.size() && line[at] == ',') {
      ++at;
      continue;
    }
    if (at < line.size() && line[at] != '%') {
      *problem = "unexpected \"" + std::string(1, line[at]) + "\" in a data row";
      return false;
    }
    break;
  }
  if (count != wanted) {
    *problem = std::string(count < wanted ? "too few" : "too many") + " values: " +
               std::to_string(count) + " where the header declares " + std::to_string(wanted);
    return false;
  }
  return true;
}

// The lines of a file, each whole however long: one longer than the block
// reader's block is put together from its parts, in a buffer that grows by
// a quarter at a time, counted in the table's memory so that it holds
// little more than the line and no more than the table may take.
class WholeLines {
 public:
  // `memory` must outlive the reader.
  explicit WholeLines(TableMemory& memory) : memory(memory) {}
  bool Open(const std::string& path) { return reader.Open(path); }
  // The next line, or false at the end of the file or when the memory
  // refused its room (Refused()); the view lasts until the next call.
  bool Next(std::string_view* line) {
    bool whole = true;
    std::string_view part;
    if (!reader.NextLine(&part, &whole)) return false;
    bytesRead += part.size() + 1;
    if (whole) {
      *line = part;
      return true;
    }
    joined.clear();
    if (!Append(part)) return false;
    while (!whole) {
      whole = reader.NextPart(&part);
      bytesRead += part.size();
      if (!Append(part)) return false;
    }
    *line = joined;
    return true;
  }
  bool Refused() const { return refused; }
  // The bytes taken so far, line feeds included.
  uint64_t BytesRead() const { return bytesRead; }
  int ReadError() const { return reader.ReadError(); }

 private:
  bool Append(std::string_view part) {
    if (joined.size() + part.size() > joined.capacity()) {
      const size_t old = joined.capacity();
      const size_t grown =
          std::max(joined.size() + part.size(), joined.capacity() + joined.capacity() / 4);
      memory.fileBytes = bytesRead;
      if (!memory.Take(TableMemory::Held(grown + 1))) {
        refused = true;
        return false;
      }
      joined.reserve(grown);
      if (old > 15) memory.Give(TableMemory::Held(old + 1));  // 15: held in the string itself
    }
    joined.append(part);
    return true;
  }

  TableMemory& memory;
  TextBlockReader reader;
  std::string joined;
  uint64_t bytesRead = 0;
  bool refused = false;
};

}  // namespace

bool ReadArffTable(const std::string& path, int maxRows, Table* table, std::string* error) {
  WholeLines lines(table->memory);
  if (!lines.Open(path)) return CannotReadTable(path, errno, error);
  struct stat status;
  if (stat(path.c_str(), &status) == 0) table->memory.fileSize = status.st_size;
  uint64_t dataStart = 0;
  uint64_t lineNumber = 0;
  bool inData = false;
  std::string problem;
  std::string unescaped;
  const auto fail = [&](const std::string& what) {
    *error = path + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  std::string_view line;
  while (lines.Next(&line)) {
    ++lineNumber;
    table->memory.fileBytes = lines.BytesRead();
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    size_t at = 0;
    SkipSpaces(line, &at);
    line.remove_prefix(at);
    if (line.empty() || line[0] == '%') continue;
    if (inData) {
      if (table->rowCount == maxRows) {
        table->truncated = true;
        return true;
      }
      table->memory.ExpectRows(table->rowCount + 1, dataStart, maxRows);
      if (!ReadDataRow(line, table, &unescaped, &problem)) {
        // Rows already read keep their values: the reader's caller keeps nothing.
        return fail(problem);
      }
      // Every column got its value: ReadDataRow checked the count first for
      // the columns it has, and fails otherwise.
      ++table->rowCount;
    } else if (StartsWithKeyword(line, "@relation")) {
      continue;
    } else if (StartsWithKeyword(line, "@attribute")) {
      TableColumn column;
      if (!ReadAttribute(line, column, table, &problem)) return fail(problem);
      if (!AddTableColumn(table, std::move(column))) return fail(TABLE_TOO_LARGE_PROBLEM);
    } else if (StartsWithKeyword(line, "@data")) {
      if (table->columns.empty()) return fail("@data before any @attribute");
      inData = true;
      dataStart = lines.BytesRead();
    } else {
      return fail("\"" + std::string(line.substr(0, 40)) + "\" where the header wants"
                  " @relation, @attribute or @data");
    }
  }
  if (lines.Refused()) {
    ++lineNumber;
    return fail(TABLE_TOO_LARGE_PROBLEM);
  }
  if (lines.ReadError() != 0) return CannotReadTable(path, lines.ReadError(), error);
  if (!inData) {
    *error = path + ": the file has no @data section";
    return false;
  }
  return true;
}

bool ReadTableFile(const std::string& path, int maxRows, Table* table, std::string* error,
                   char csvSeparator) {
  const std::string base = path.size() >= 5 ? path.substr(path.size() - 5) : "";
  std::string lower = base;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == ".arff") return ReadArffTable(path, maxRows, table, error);
  return ReadCsvTable(path, maxRows, table, error, csvSeparator);
}

std::string TableBaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Cuts the last ending only, so "a/iris.v2.arff" gives "iris.v2". A leading dot is not an
  // ending: ".iris" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}
