// SPDX-License-Identifier: BSD-3-Clause
#include "shared/batch_messages.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "shared/c_format.h"
#include "shared/file_problems.h"

namespace {

// Makes standard error fully buffered when it is no terminal, and sends the noted file problems
// through that same stream, so they keep their place among the other messages.
constexpr size_t kBufferSize = 1 << 16;

}  // namespace


void BufferBatchMessages() {
  // Static: standard error keeps it until the exit's last flush.
  static char buffer[kBufferSize];
  if (!isatty(STDERR_FILENO)) std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
}

void FlushBatchMessages() { std::fflush(stderr); }

bool TellFileProblems(const char* tool) {
  bool none = true;
  for (const std::string& line : TakeFileProblems()) {
    // Escaping control bytes keeps a problem on one line.
    std::fprintf(stderr, "%s: %s\n", tool, PrintableText(line).c_str());
    none = false;
  }
  return none;
}
