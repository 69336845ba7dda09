// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/csv_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "shared/text_file.h"

namespace {

// Splits a file's bytes into records and their fields, and quotes text into a single field. Open
// or OpenPiece sets the descriptor, then ReadRecord takes bytes through Next and Peek, which call
// Refill once the buffer is used up. Refill closes the descriptor at the end or on a failed read,
// so later calls meet the end again, and only ReadError tells the two apart.
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

CsvReader::~CsvReader() {
  if (fd >= 0) close(fd);
}

bool CsvReader::Open(const std::string& path) {
  fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) == 0) fileSize = static_cast<uint64_t>(status.st_size);
  // Peek fills the buffer first, so the mark's bytes can be compared in place. Skipping moves only
  // `position`, so BytesRead still counts them and stays a true file offset.
  if (Peek() == 0xEF && filled - position >= 3 && buffer[position + 1] == '\xBB' &&
      buffer[position + 2] == '\xBF') {
    position += 3;
  }
  return true;
}

bool CsvReader::OpenPiece(int source, uint64_t begin, uint64_t end, bool refuse) {
  // A duplicate, because Refill closes its descriptor at the end and `source` must stay open.
  // Duplicates share one file offset, hence pread for pieces.
  fd = fcntl(source, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) == 0) fileSize = static_cast<uint64_t>(status.st_size);
  piece = true;
  refuseQuotes = refuse;
  bytesBeforeBuffer = begin;
  pieceEnd = end;
  return true;
}

bool CsvReader::Refill() {
  // Added before `filled` is cleared: a piece begun at 100 that has used 50 bytes reads on from
  // 150.
  bytesBeforeBuffer += filled;
  position = 0;
  filled = 0;
  if (fd < 0) return false;
  for (;;) {
    size_t wanted = sizeof buffer;
    // At the piece's end this comes to 0, which is then taken as the end of the file without a
    // read.
    if (piece) wanted = static_cast<size_t>(std::min<uint64_t>(wanted, pieceEnd - bytesBeforeBuffer));
    const ssize_t got =
        wanted == 0 ? 0
        : piece     ? pread(fd, buffer, wanted, static_cast<off_t>(bytesBeforeBuffer))
                    : read(fd, buffer, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readError = errno;
    if (got <= 0) {
      close(fd);
      fd = -1;
      return false;
    }
    filled = static_cast<size_t>(got);
    return true;
  }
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
  // The record's bytes from its first, that one included.
  const uint64_t start = BytesRead() - 1;
  const auto tooLong = [&] { return BytesRead() - start > MAX_RECORD_LENGTH; };
  size_t count = 0;
  for (;;) {
    if (count == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[count++];
    field.clear();
    while (IsBlank(c)) c = Next();
    if (c == '"') {
      if (refuseQuotes) return Fail("a quoted field in a piece");
      for (;;) {
        c = Next();
        if (c == -1) return Fail("a quoted field has no closing quote");
        if (c == '"') {
          // A quote followed by another stands for one quote, so "q,""r" in quotes gives q,"r; any
          // other closes the field.
          if (Peek() != '"') break;
          c = Next();
        }
        if (c == '\n') ++line;
        if (tooLong()) return Fail("the record is longer than 65536 bytes");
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
      for (;;) {
        size_t end = position;
        while (end < filled && !IsFieldEnd(buffer[end])) ++end;
        // No more of the run than the record may still hold.
        const uint64_t taken = BytesRead() - start;
        // Room for one byte past the limit, so that tooLong can see the excess: with 65530 taken,
        // 7 more make 65537 and the record fails.
        const uint64_t room = taken > MAX_RECORD_LENGTH ? 0 : MAX_RECORD_LENGTH + 1 - taken;
        if (end - position > room) end = position + room;
        field.append(buffer + position, end - position);
        position = end;
        if (tooLong()) return Fail("the record is longer than 65536 bytes");
        // A run that reaches the buffer's end goes on in the same field after a refill.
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
      // Checked here too, since a record of nothing but empty fields passes no other check before
      // its end.
      if (tooLong()) return Fail("the record is longer than 65536 bytes");
      c = Next();
      continue;
    }
    if (tooLong()) return Fail("the record is longer than 65536 bytes");
    // Takes "\r\n" as one line end, so the line is counted once.
    if (c == '\r' && Peek() == '\n') c = Next();
    if (c == '\n' || c == '\r') ++line;
    break;
  }
  fields->resize(count);
  return Outcome::Record;
}

std::string CsvField(const std::string& text) {
  // Blanks at either end need quotes because ReadRecord drops them outside quotes.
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
