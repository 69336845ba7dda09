// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads a table of comma-separated values as RFC 4180 writes them: fields in
// double quotes may hold commas, line ends and doubled quotes; records end
// with "\r\n" or "\n"; a UTF-8 byte-order mark at the start is skipped.
// Spaces and tabs around a field outside quotes are dropped, and blank lines
// are passed over. The separator may be another than the comma (a tab is
// then no blank).
class CsvReader {
 public:
  enum class Outcome { Record, End, Error };

  // The longest record the reader takes, its quoted line ends included, so
  // that no input makes it hold more than this much of one record.
  static constexpr size_t MAX_RECORD_LENGTH = 65536;

  CsvReader() = default;
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  ~CsvReader();

  // The byte between fields; a comma unless set before the first record.
  void SetSeparator(char newSeparator) { separator = newSeparator; }
  // False when the file cannot be opened; errno tells why.
  bool Open(const std::string& path);
  // The next record into `fields` (resized to its field count; the strings
  // are reused from call to call). Error: Problem() says what is wrong.
  Outcome ReadRecord(std::vector<std::string>* fields);
  // The line on which the last record read (or the failed one) began, from 1.
  int RecordLine() const { return recordLine; }
  const std::string& Problem() const { return problem; }

 private:
  // The next byte, or -1 at the end of the file.
  int Next() {
    if (position == filled && !Refill()) return -1;
    return static_cast<unsigned char>(buffer[position++]);
  }
  int Peek() {
    if (position == filled && !Refill()) return -1;
    return static_cast<unsigned char>(buffer[position]);
  }
  bool Refill();
  Outcome Fail(const std::string& what);

  bool IsBlank(int c) const { return c == ' ' || (c == '\t' && separator != '\t'); }
  // What ends a run of an unquoted field's bytes (a quote there is an error).
  bool IsFieldEnd(char c) const { return c == separator || c == '\n' || c == '\r' || c == '"'; }

  char separator = ',';
  std::FILE* file = nullptr;
  char buffer[65536];
  size_t position = 0;
  size_t filled = 0;
  int line = 1;
  int recordLine = 0;
  std::string problem;
};

// `text` as one CSV field: as it is, or in double quotes (its quotes
// doubled) when it holds a comma, a quote, a line end or spaces at an end.
std::string CsvField(const std::string& text);
