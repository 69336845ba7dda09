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
  for (;;) {
    const int c = std::getc(file);
    if (c == EOF) {
      atEnd = true;
      break;
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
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
