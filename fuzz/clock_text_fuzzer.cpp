// SPDX-License-Identifier: BSD-3-Clause
// The --clock text against the calendar: a text is taken exactly when it
// has the layout and names a moment that exists (the C library's timegm
// and gmtime_r agree that the day is in its month), and a text taken prints
// back as itself.

#include <ctime>
#include <string>

#include "fuzz/command_line_support.h"
#include "fuzz/fuzz_support.h"
#include "shared/local_clock.h"

namespace {

bool LaidOut(std::string_view text) {
  if (text.size() != 23) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':'
                                                 : i == 19 ? '.' : '#';
    if (expected == '#' ? text[i] < '0' || text[i] > '9' : text[i] != expected) return false;
  }
  return true;
}

int Number(std::string_view text, size_t pos, size_t width) {
  return std::stoi(std::string(text.substr(pos, width)));
}

// Whether the calendar has this day and time: normalising it changes nothing.
bool Exists(std::string_view text) {
  std::tm parts{};
  parts.tm_year = Number(text, 0, 4) - 1900;
  parts.tm_mon = Number(text, 5, 2) - 1;
  parts.tm_mday = Number(text, 8, 2);
  parts.tm_hour = Number(text, 11, 2);
  parts.tm_min = Number(text, 14, 2);
  parts.tm_sec = Number(text, 17, 2);
  const std::tm asked = parts;
  const std::time_t seconds = timegm(&parts);
  std::tm back{};
  gmtime_r(&seconds, &back);
  return back.tm_year == asked.tm_year && back.tm_mon == asked.tm_mon &&
         back.tm_mday == asked.tm_mday && back.tm_hour == asked.tm_hour &&
         back.tm_min == asked.tm_min && back.tm_sec == asked.tm_sec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalTime time;
  time.year = 7;
  const bool taken = ParseClockText(text, &time);
  FUZZ_CHECK(taken == (LaidOut(text) && Exists(text)));
  if (!taken) {
    FUZZ_CHECK(time.year == 7 && time.month == 0 && time.millisecond == 0);
    return 0;
  }
  FUZZ_CHECK(ClockText(time) == text);
  return 0;
}
