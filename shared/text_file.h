#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Both programs keep the bytes their files had on the platform they were
// first written for, whose C run time opened files in text mode: every "\n"
// written reaches the file as "\r\n", and a line read loses its "\r\n" or "\n".

// The longest line the readers keep. No line of a file the programs use
// comes near it; a longer one (a binary file, a device with no line feed) is
// cut to this length and the rest of it is skipped, so that no input makes a
// reader hold more than this much of one line.
inline constexpr size_t MAX_LINE_LENGTH = 65536;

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
