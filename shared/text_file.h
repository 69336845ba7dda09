// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// Both programs keep the bytes their files had on the platform they were
// first written for, whose C run time opened files in text mode: every "\n"
// written reaches the file as "\r\n", and a line read loses its "\r\n" or "\n".

// The longest line TextLineReader keeps. No line of a file the programs use
// comes near it; a longer one is cut to this length and the rest of it is
// skipped, so that no input makes the reader hold more than this much of one
// line. The survey's readers and the training set's use TextBlockReader,
// which reads every line whole.
inline constexpr size_t MAX_LINE_LENGTH = 65536;

// Opens `path` for reading when it names a regular file (through a link, if
// need be); anything else (a folder, a pipe, a socket, a device) is refused
// without waiting for it, as a file that cannot be opened, with errno
// NOT_A_REGULAR_FILE. Returns the descriptor, or -1 with errno set.
int OpenRegularFile(const std::string& path);

// Reads a text file in large blocks and hands out its lines in place, with
// no copy: a line is the text before the next line feed, without the line
// feed and a carriage return just before it. A line longer than the block is
// handed out in parts, so that no line, however long, makes the reader hold
// more than one block.
class TextBlockReader {
 public:
  static constexpr size_t DEFAULT_BLOCK_SIZE = size_t{1} << 18;
  // `blockSize` is at least 2.
  explicit TextBlockReader(size_t blockSize = DEFAULT_BLOCK_SIZE);
  TextBlockReader(const TextBlockReader&) = delete;
  TextBlockReader& operator=(const TextBlockReader&) = delete;
  ~TextBlockReader();

  // False, with errno saying why, when the path names no readable regular
  // file (OpenRegularFile).
  bool Open(const std::string& path);
  // The next line, or its first part when it is longer than the block
  // (`*whole` false: NextPart gives the rest). The view lasts until the
  // next call. False at the end of the file; the rest of a line whose parts
  // were not all taken is skipped first.
  bool NextLine(std::string_view* line, bool* whole);
  // The next part of a line that NextLine gave in part; true for the part
  // that ends the line.
  bool NextPart(std::string_view* part);
  // True when a read failed (the rest of the file was taken as missing),
  // with errno of that read in ReadError().
  bool ReadFailed() const { return readError != 0; }
  int ReadError() const { return readError; }
  void Close();

 private:
  // Moves what is left to the front and reads until the block is full or
  // the file ends.
  void Fill();
  // Ends the current view at `lineFeed` or, without one, at what is there.
  bool TakePart(std::string_view* part);

  size_t blockSize;
  std::unique_ptr<char[]> block;
  size_t begin = 0;
  size_t end = 0;
  int fd = -1;
  bool fileEnded = true;
  bool insideLine = false;
  int readError = 0;
};

// Reads a text file line by line. A line is the text before the next line
// feed, without the line feed and a carriage return just before it. At the
// end of the file ReadLine gives an empty line.
class TextLineReader {
 public:
  // `maxLineLength` is the bound of ReadLine (1 or more).
  explicit TextLineReader(size_t maxLineLength = MAX_LINE_LENGTH)
      : maxLineLength(maxLineLength == 0 ? 1 : maxLineLength) {}
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;
  ~TextLineReader();

  // False, with errno saying why, when the path names no readable regular
  // file (OpenRegularFile).
  bool Open(const std::string& path);
  // The next line; empty at the end of the file (and for an empty line).
  // A line longer than the bound gives its first maxLineLength bytes, and
  // the rest of it up to its line feed is read and dropped.
  std::string ReadLine();
  // Reads no more than `byteLimit` bytes of the file for the next line, its
  // line end included. Returns false when they hold no line feed and the
  // file goes on: the line is longer than the caller can use, and the
  // reader is left inside it.
  bool ReadLineWithin(size_t byteLimit, std::string* line);
  // True once a read has met the end of the file.
  bool AtEnd() const { return atEnd; }
  void Close();

 private:
  size_t maxLineLength;
  std::FILE* file = nullptr;
  bool atEnd = false;
};

// Writes a text file, turning every "\n" into "\r\n" on its way out.
class TextFileWriter {
 public:
  enum class Mode { Create, Append };

  TextFileWriter() = default;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();

  // Creates or empties the file (Create) or opens it at its end, creating it
  // when missing (Append).
  bool Open(const std::string& path, Mode mode);
  bool Write(std::string_view text);
  // Closes the file; false when any write or the close itself failed.
  bool Close();

 private:
  std::FILE* file = nullptr;
  bool failed = false;
};

// The bytes that text mode puts in a file for `text`.
std::string ToTextModeBytes(std::string_view text);
