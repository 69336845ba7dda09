// SPDX-License-Identifier: BSD-3-Clause
#include "shared/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/file_calls.h"

// Reads text line by line and writes it with "\r\n" line ends. Both readers open their file
// through OpenRegularFile, which turns away whatever is not a regular file, and both take "\n" and
// "\r\n" as a line end. TextBlockReader hands out views into its one block, so long lines come in
// parts, while TextLineReader copies bytes into strings. TextFileWriter sends its text through
// ToTextModeBytes and remembers a failure until the next Open.
int OpenRegularFile(const std::string& path) {
  // O_NONBLOCK: a pipe with no writer would keep a plain open waiting.
  const int fd = OpenFile(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    // Set after close, which may itself change errno.
    errno = NOT_A_REGULAR_FILE;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// At least two bytes, so that a part can hold a byte besides a "\r" that is held back. The block
// is sized from the member, which must therefore be declared before it.
TextBlockReader::TextBlockReader(size_t blockSize)
    : blockSize(blockSize < 2 ? 2 : blockSize), block(new char[this->blockSize]) {}

TextBlockReader::~TextBlockReader() { Close(); }

bool TextBlockReader::Open(const std::string& path) {
  Close();
  fd = OpenRegularFile(path);
  fileEnded = fd < 0;
  return fd >= 0;
}

void TextBlockReader::Close() {
  if (fd >= 0) close(fd);
  fd = -1;
  begin = end = 0;
  fileEnded = true;
  insideLine = false;
  readError = 0;
}

// Moves the unread rest to the front, then reads until the block is full or the file ends. With a
// block of 8, `begin` 5 and `end` 8, three bytes move and up to five are read. Views handed out
// earlier point into this block and do not outlast the call.
void TextBlockReader::Fill() {
  if (begin > 0) {
    std::memmove(block.get(), block.get() + begin, end - begin);
    end -= begin;
    begin = 0;
  }
  while (!fileEnded && end < blockSize) {
    const ssize_t got = read(fd, block.get() + end, blockSize - end);
    if (got < 0 && errno == EINTR) continue;
    // An error ends the file as its real end does; only `readError` tells the two apart.
    if (got < 0) readError = errno;
    if (got <= 0) {
      fileEnded = true;
      break;
    }
    end += static_cast<size_t>(got);
  }
}

// Returns whether the part completes its line. With a block of 4, "abcdef" and a line feed come as
// "abcd" with false, then "ef" with true.
bool TextBlockReader::TakePart(std::string_view* part) {
  const char* start = block.get() + begin;
  const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', end - begin));
  if (lineFeed == nullptr && !fileEnded) {
    // Only the unread rest is searched again once the block is filled.
    const size_t searched = end - begin;
    Fill();
    start = block.get() + begin;
    lineFeed = static_cast<const char*>(
        std::memchr(start + searched, '\n', end - begin - searched));
  }
  if (lineFeed != nullptr) {
    size_t length = static_cast<size_t>(lineFeed - start);
    begin += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    *part = std::string_view(start, length);
    insideLine = false;
    return true;
  }
  size_t length = end - begin;
  // The held-back "\r" stays unread and starts the next part, where a line feed after it shows it
  // to be part of the line end. A lone "\r" is handed out, or no progress would be made.
  if (!fileEnded && length > 1 && start[length - 1] == '\r') {
    --length;  // it may be the carriage return of the line end
  }
  *part = std::string_view(start, length);
  begin += length;
  insideLine = !fileEnded;
  // A last line without a line feed is whole once the file has ended.
  return fileEnded;
}

// Skips what the caller left untaken of the line before, so each call starts at a new line. False
// means that no file is open or nothing is left.
bool TextBlockReader::NextLine(std::string_view* line, bool* whole) {
  std::string_view rest;
  while (insideLine) NextPart(&rest);
  if (fd < 0) return false;
  if (begin == end) Fill();
  if (begin == end) return false;
  *whole = TakePart(line);
  return true;
}

// With no line under way it gives an empty part and true, so a loop waiting for the end of the
// line stops.
bool TextBlockReader::NextPart(std::string_view* part) {
  if (!insideLine) {
    *part = std::string_view();
    return true;
  }
  return TakePart(part);
}

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const std::string& path) {
  Close();
  atEnd = false;
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file != nullptr;
}

// Reads to the line's end even past the bound and drops the excess. A file ending in a line feed
// gives one more, empty line, and only that call sets `atEnd`.
std::string TextLineReader::ReadLine() {
  std::string line;
  if (file == nullptr) {
    atEnd = true;
    return line;
  }
  // One byte more than the bound is kept, so that a line of exactly the
  // bound's length followed by "\r\n" loses its "\r" and nothing else.
  const size_t kept = maxLineLength + 1;
  for (;;) {
    const int c = getc_unlocked(file);
    if (c == EOF) {
      atEnd = true;
      break;
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      break;
    }
    if (line.size() < kept) line.push_back(static_cast<char>(c));
  }
  // With a bound of 5, "abcdef" is kept as six bytes and cut here to "abcde".
  if (line.size() > maxLineLength) {
    line.resize(maxLineLength);
    // A kept line (a codebook's answer) holds no more than its bytes.
    line.shrink_to_fit();
  }
  return line;
}

// False means that `line` holds only a piece and the next call goes on from there. With a limit of
// 3, "abcdef" and a line feed give "abc" and "def", both with false, then an empty piece with
// true.
bool TextLineReader::ReadLineWithin(size_t byteLimit, std::string* line) {
  line->clear();
  if (file == nullptr) {
    atEnd = true;
    return true;
  }
  for (size_t read = 0; read < byteLimit; ++read) {
    const int c = getc_unlocked(file);
    if (c == EOF) {
      atEnd = true;
      return true;
    }
    if (c == '\n') {
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
    line->push_back(static_cast<char>(c));
  }
  // The limit is reached: the line is complete only if the file ends here.
  const int next = getc_unlocked(file);
  if (next == EOF) {
    atEnd = true;
    return true;
  }
  // The byte was read only to look for the file's end, so it goes back for the next call.
  ungetc(next, file);
  return false;
}

void TextLineReader::Close() {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Open(const std::string& path, Mode mode) {
  Close();
  file = std::fopen(path.c_str(), mode == Mode::Create ? "wb" : "ab");
  failed = false;
  return file != nullptr;
}

bool TextFileWriter::Write(std::string_view text) {
  if (file == nullptr) return false;
  const std::string bytes = ToTextModeBytes(text);
  // One short write makes this and later calls return false, even if those later writes succeed.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failed = true;
  return !failed;
}

bool TextFileWriter::Close() {
  if (file == nullptr) return !failed;
  // fclose writes out what is still buffered, so a full disk may show only here: the result of
  // Close matters even when each Write returned true.
  if (std::fclose(file) != 0) failed = true;
  file = nullptr;
  return !failed;
}

// Puts a "\r" before every line feed, including one that already follows a "\r".
std::string ToTextModeBytes(std::string_view text) {
  std::string bytes;
  // Room for one line feed in 16 characters; text with shorter lines makes the string grow.
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}
