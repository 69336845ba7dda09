// SPDX-License-Identifier: BSD-3-Clause
#include "fuzz/command_line_support.h"

#include "shared/c_format.h"

// Cuts the fuzzer's bytes into words at each NUL and prints a clock time as text; a closing NUL
// leaves an empty last word ("a\0" gives "a" and ""), while no bytes give no words.
std::vector<std::string> WordsOf(std::string_view bytes) {
  std::vector<std::string> words;
  if (bytes.empty()) return words;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find('\0', start);
    words.emplace_back(bytes.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return words;
}

std::string ClockText(const LocalTime& time) {
  return CFormat("%04u-%02u-%02u %02u:%02u:%02u.%03u", time.year, time.month, time.day,
                 time.hour, time.minute, time.second, time.millisecond);
}
