// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/csv_reader.h"

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

CsvReader::~CsvReader() {
  if (file != nullptr) std::fclose(file);
}

bool CsvReader::Open(const std::string& path) {
  file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  if (Peek() == 0xEF && filled - position >= 3 && buffer[position + 1] == '\xBB' &&
      buffer[position + 2] == '\xBF') {
    position += 3;
  }
  return true;
}

bool CsvReader::Refill() {
  if (file == nullptr) return false;
  filled = std::fread(buffer, 1, sizeof buffer, file);
  position = 0;
  return filled > 0;
}

CsvReader::Outcome CsvReader::Fail(const std::string& what) {
  problem = what;
  return Outcome::Error;
}

CsvReader::Outcome CsvReader::ReadRecord(std::vector<std::string>* fields) {
  // Blank lines between records are no records.
  int c = Next();
  while (c == '\n' || c == '\r') {
    if (c == '\n') ++line;
    c = Next();
  }
  if (c == -1) return Outcome::End;
  recordLine = line;
  size_t count = 0;
  size_t length = 0;
  for (;;) {
    if (count == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[count++];
    field.clear();
    while (IsBlank(c)) c = Next();
    if (c == '"') {
      for (;;) {
        c = Next();
        if (c == -1) return Fail("a quoted field has no closing quote");
        if (c == '"') {
          if (Peek() != '"') break;
          c = Next();
        }
        if (c == '\n') ++line;
        if (++length > MAX_RECORD_LENGTH) return Fail("the record is longer than 65536 bytes");
        field.push_back(static_cast<char>(c));
      }
      c = Next();
      while (IsBlank(c)) c = Next();
      if (c != separator && c != '\n' && c != '\r' && c != -1) {
        return Fail("text follows the closing quote of a field");
      }
    } else if (c != separator && c != '\n' && c != '\r' && c != -1) {
      // The field up to its end, taken from the buffer a run at a time.
      field.push_back(static_cast<char>(c));
      ++length;
      for (;;) {
        size_t end = position;
        while (end < filled && !IsFieldEnd(buffer[end])) ++end;
        field.append(buffer + position, end - position);
        length += end - position;
        position = end;
        if (length > MAX_RECORD_LENGTH) return Fail("the record is longer than 65536 bytes");
        if (position < filled || !Refill()) break;
      }
      c = Next();
      if (c == '"') {
        return Fail("a quote inside a field that does not begin with one");
      }
      size_t end = field.size();
      while (end > 0 && IsBlank(field[end - 1])) --end;
      field.resize(end);
    }
    if (c == separator) {
      c = Next();
      continue;
    }
    if (c == '\r' && Peek() == '\n') c = Next();
    if (c == '\n' || c == '\r') ++line;
    break;
  }
  fields->resize(count);
  return Outcome::Record;
}

std::string CsvField(const std::string& text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                      (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
  if (!quoted) return text;
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}
