// SPDX-License-Identifier: BSD-3-Clause
// An ARFF file (attribute-relation file format) into a Table.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "shared/tables/table_file.h"
#include "shared/text_file.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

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
// which, so that a quoted "?" is a value, not a missing one.
bool ReadToken(std::string_view line, size_t* at, std::string* token, bool* quoted,
               std::string* problem) {
  token->clear();
  SkipSpaces(line, at);
  *quoted = *at < line.size() && (line[*at] == '\'' || line[*at] == '"');
  if (*quoted) {
    const char quote = line[(*at)++];
    for (;;) {
      if (*at >= line.size()) {
        *problem = "a quoted value has no closing quote";
        return false;
      }
      char c = line[(*at)++];
      if (c == quote) break;
      if (c == '\\' && *at < line.size()) c = Unescaped(line[(*at)++]);
      token->push_back(c);
    }
  } else {
    while (*at < line.size() && !IsSpace(line[*at]) && line[*at] != ',' && line[*at] != '{' &&
           line[*at] != '}') {
      token->push_back(line[(*at)++]);
    }
  }
  SkipSpaces(line, at);
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  return line.size() >= keyword.size() && Lower(line.substr(0, keyword.size())) == keyword &&
         (line.size() == keyword.size() || IsSpace(line[keyword.size()]));
}

// The declared values "{a, b, 'c d'}" of a nominal attribute.
bool ReadNominalValues(std::string_view line, size_t at, TableColumn& column,
                       std::string* problem) {
  ++at;  // the opening brace
  std::string value;
  bool quoted = false;
  for (;;) {
    if (!ReadToken(line, &at, &value, &quoted, problem)) return false;
    if (!value.empty() || quoted) {
      if (std::find(column.values.begin(), column.values.end(), value) != column.values.end()) {
        *problem = "value \"" + value + "\" is declared twice";
        return false;
      }
      column.values.push_back(value);
    }
    if (at < line.size() && line[at] == ',') {
      ++at;
      continue;
    }
    if (at < line.size() && line[at] == '}') break;
    *problem = "the list of values has no closing brace";
    return false;
  }
  if (column.values.size() > static_cast<size_t>(MAX_COLUMN_VALUES)) {
    // Kept as nothing: a column no workbench can use, refused when it is used.
    column.manyValues = true;
    column.allNumbers = false;
    column.values.clear();
  }
  // Looked up as the rows come.
  std::vector<std::string> declared;
  declared.swap(column.values);
  for (const std::string& text : declared) column.AddValue(text);
  column.valueCounts.assign(column.values.size(), 0);
  column.valueNumbers.resize(column.values.size());
  for (size_t i = 0; i < column.values.size(); ++i) {
    if (!ReadNumber(column.values[i], &column.valueNumbers[i])) column.allNumbers = false;
  }
  return true;
}

bool ReadAttribute(std::string_view line, TableColumn& column, std::string* problem) {
  size_t at = std::string_view("@attribute").size();
  bool quoted = false;
  if (!ReadToken(line, &at, &column.name, &quoted, problem)) return false;
  if (column.name.empty()) {
    *problem = "an attribute without a name";
    return false;
  }
  if (at < line.size() && line[at] == '{') {
    column.type = ColumnType::Nominal;
    return ReadNominalValues(line, at, column, problem);
  }
  size_t end = at;
  while (end < line.size() && !IsSpace(line[end])) ++end;
  const std::string type = Lower(line.substr(at, end - at));
  if (type == "numeric" || type == "real" || type == "integer") {
    column.type = ColumnType::Numeric;
  } else if (type == "string" || type == "date") {
    column.type = ColumnType::Text;
    column.allNumbers = false;
  } else if (type == "relational") {
    *problem = "relational attributes are not read";
    return false;
  } else {
    *problem = "unknown attribute type \"" + std::string(line.substr(at)) + "\"";
    return false;
  }
  return true;
}

bool ReadDataRow(std::string_view line, Table* table, std::string* value, std::string* problem) {
  if (line[0] == '{') {
    *problem = "sparse data rows are not read";
    return false;
  }
  size_t at = 0;
  size_t count = 0;
  bool quoted = false;
  const size_t wanted = table->columns.size();
  for (;;) {
    if (!ReadToken(line, &at, value, &quoted, problem)) return false;
    if (count < wanted) {
      const bool missing = !quoted && *value == "?";
      if (!AddColumnValue(table->columns[count], *value, missing, problem)) return false;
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

}  // namespace

bool ReadArffTable(const std::string& path, int maxRows, Table* table, std::string* error) {
  TextLineReader reader;
  if (!reader.Open(path)) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  int lineNumber = 0;
  bool inData = false;
  std::string problem;
  std::string value;
  const auto fail = [&](const std::string& what) {
    *error = path + ":" + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  for (;;) {
    std::string text = reader.ReadLine();
    if (text.empty() && reader.AtEnd()) break;
    ++lineNumber;
    std::string_view line = text;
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
      if (!ReadDataRow(line, table, &value, &problem)) {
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
      if (!ReadAttribute(line, column, &problem)) return fail(problem);
      table->columns.push_back(std::move(column));
    } else if (StartsWithKeyword(line, "@data")) {
      if (table->columns.empty()) return fail("@data before any @attribute");
      inData = true;
    } else {
      return fail("\"" + std::string(line.substr(0, 40)) + "\" where the header wants"
                  " @relation, @attribute or @data");
    }
  }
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
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}
