// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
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

  // The longest record the reader takes, counted in the file's bytes:
  // fields, separators, blanks and quoted line ends alike, so that no input
  // makes it hold more than this much of one record nor more fields than
  // one for each of its bytes and one.
  static constexpr size_t MAX_RECORD_LENGTH = 65536;

  CsvReader() = default;
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  ~CsvReader();

  // The byte between fields; a comma unless set before the first record.
  void SetSeparator(char newSeparator) { separator = newSeparator; }
  // False when the path names no readable regular file (OpenRegularFile);
  // errno tells why.
  bool Open(const std::string& path);
  // Reads bytes `begin` to `end` of the file that `source` has open (to its
  // end when `end` is UINT64_MAX), through a descriptor of its own, as the
  // records from a record's start; `begin` must be one. With `refuseQuotes`
  // a quoted field is an error: without quotes every line feed ends a
  // record, which is what lets a caller cut a file at line feeds.
  bool OpenPiece(int source, uint64_t begin, uint64_t end, bool refuseQuotes);
  // The descriptor the reader reads through, -1 once it has met the end.
  int Descriptor() const { return fd; }
  // The next record into `fields` (resized to its field count; the strings
  // are reused from call to call). Error: Problem() says what is wrong.
  Outcome ReadRecord(std::vector<std::string>* fields);
  // The line on which the last record read (or the failed one) began, from 1.
  uint64_t RecordLine() const { return recordLine; }
  const std::string& Problem() const { return problem; }
  // The file's size when it was opened.
  uint64_t FileSize() const { return fileSize; }
  // The bytes of the file taken so far.
  uint64_t BytesRead() const { return bytesBeforeBuffer + position; }
  // When a read failed (the rest of the file was taken as missing), its errno.
  int ReadError() const { return readError; }
  // Counts the lines from `number` on rather than from 1: a file's line
  // count goes on past what any int holds, and this is how that is tested.
  void StartAtLine(uint64_t number) { line = number; }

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
  int fd = -1;
  int readError = 0;
  // A piece's end, read with pread from its own offset.
  bool piece = false;
  bool refuseQuotes = false;
  uint64_t pieceEnd = UINT64_MAX;
  char buffer[65536];
  size_t position = 0;
  size_t filled = 0;
  uint64_t bytesBeforeBuffer = 0;
  uint64_t fileSize = 0;
  uint64_t line = 1;
  uint64_t recordLine = 0;
  std::string problem;
};

// `text` as one CSV field: as it is, or in double quotes (its quotes
// doubled) when it holds a comma, a quote, a line end or spaces at an end.
std::string CsvField(const std::string& text);
