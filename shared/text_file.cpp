#include "shared/text_file.h"

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const std::string& path) {
  Close();
  file = std::fopen(path.c_str(), "rb");
  atEnd = false;
  return file != nullptr;
}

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
  if (line.size() > maxLineLength) {
    line.resize(maxLineLength);
    // A kept line (a codebook's answer) holds no more than its bytes.
    line.shrink_to_fit();
  }
  return line;
}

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
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) failed = true;
  return !failed;
}

bool TextFileWriter::Close() {
  if (file == nullptr) return !failed;
  if (std::fclose(file) != 0) failed = true;
  file = nullptr;
  return !failed;
}

std::string ToTextModeBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}
