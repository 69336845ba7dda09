#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Both programs keep the bytes their files had on the platform they were
// first written for, whose C run time opened files in text mode: every "\n"
// written reaches the file as "\r\n", and a line read loses its "\r\n" or "\n".

// Reads a text file line by line. A line is the text before the next line
// feed, without the line feed and a carriage return just before it. Lines
// have no length limit. At the end of the file ReadLine gives an empty line.
class TextLineReader {
 public:
  TextLineReader() = default;
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;
  ~TextLineReader();

  bool Open(const std::string& path);
  // The next line; empty at the end of the file (and for an empty line).
  std::string ReadLine();
  // True once a read has met the end of the file.
  bool AtEnd() const { return atEnd; }
  void Close();

 private:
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
