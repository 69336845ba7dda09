#include "shared/batch_messages.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "shared/file_problems.h"

namespace {

constexpr size_t kBufferSize = 1 << 16;

}  // namespace

std::string PrintableText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void BufferBatchMessages() {
  // Static: standard error keeps it until the exit's last flush.
  static char buffer[kBufferSize];
  if (!isatty(STDERR_FILENO)) std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
}

void FlushBatchMessages() { std::fflush(stderr); }

bool TellFileProblems(const char* tool) {
  bool none = true;
  for (const std::string& line : TakeFileProblems()) {
    std::fprintf(stderr, "%s: %s\n", tool, PrintableText(line).c_str());
    none = false;
  }
  return none;
}
