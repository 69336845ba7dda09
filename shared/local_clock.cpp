// SPDX-License-Identifier: BSD-3-Clause
#include "shared/local_clock.h"

#include <chrono>
#include <ctime>
#include <string>

LocalTime SystemClock::Now() const {
  using namespace std::chrono;
  // One reading supplies the calendar fields and the milliseconds alike; two readings could fall
  // on either side of a second's end and give a time that never was.
  const auto now = system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const std::time_t seconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
  // What is left of the count below a whole second: 1234567 ms since the epoch leave 567.
  const auto millis = duration_cast<milliseconds>(sinceEpoch).count() % 1000;
  std::tm parts{};
  // Fills the caller's own tm, where localtime would hand every thread the same static one.
  localtime_r(&seconds, &parts);
  LocalTime time;
  // tm counts years from 1900 and months from 0, so 104 and 2 become 2004 and 3.
  time.year = static_cast<uint16_t>(parts.tm_year + 1900);
  time.month = static_cast<uint16_t>(parts.tm_mon + 1);
  time.day = static_cast<uint16_t>(parts.tm_mday);
  time.hour = static_cast<uint16_t>(parts.tm_hour);
  time.minute = static_cast<uint16_t>(parts.tm_min);
  time.second = static_cast<uint16_t>(parts.tm_sec);
  time.millisecond = static_cast<uint16_t>(millis);
  return time;
}

namespace {

// Reads exactly `width` decimal digits at text[pos].
bool ReadDigits(std::string_view text, size_t pos, size_t width, int* value) {
  // *value is written only after the last digit has passed, so a failed read leaves it as it was.
  if (pos + width > text.size()) return false;
  int result = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  *value = result;
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days in the month of the Gregorian calendar, for month 1 to 12.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

// The checks run from form to digits to ranges, each relying on the one before, and the first
// problem found is the one reported.
std::string ClockTextProblem(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS.mmm": 23 characters, separators at fixed places.
  if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':' || text[19] != '.') {
    return "not of the form YYYY-MM-DD HH:MM:SS.mmm";
  }
  int year, month, day, hour, minute, second, millisecond;
  if (!ReadDigits(text, 0, 4, &year) || !ReadDigits(text, 5, 2, &month) ||
      !ReadDigits(text, 8, 2, &day) || !ReadDigits(text, 11, 2, &hour) ||
      !ReadDigits(text, 14, 2, &minute) || !ReadDigits(text, 17, 2, &second) ||
      !ReadDigits(text, 20, 3, &millisecond)) {
    return "every field must be digits";
  }
  // Must come before the day check: DaysInMonth looks up month - 1 in a table of twelve, and month
  // 0 or 13 would read outside it.
  if (month < 1 || month > 12) return "there is no month " + std::to_string(month);
  if (day < 1 || day > DaysInMonth(year, month)) {
    return "month " + std::to_string(month) + " of " + std::to_string(year) + " has no day " +
           std::to_string(day);
  }
  // Digits alone cannot give a negative number, so only the upper ends need a test. Second 60, a
  // leap second, is refused.
  if (hour > 23 || minute > 59 || second > 59) return "no such time of day";
  return "";
}

bool ParseClockText(std::string_view text, LocalTime* time) {
  // Past this point the text has 23 characters and digits in every field, so the ReadDigits calls
  // below cannot fail and their results are not looked at.
  if (!ClockTextProblem(text).empty()) return false;
  auto field = [&](size_t pos, size_t width) {
    int value = 0;
    ReadDigits(text, pos, width, &value);
    return static_cast<uint16_t>(value);
  };
  time->year = field(0, 4);
  time->month = field(5, 2);
  time->day = field(8, 2);
  time->hour = field(11, 2);
  time->minute = field(14, 2);
  time->second = field(17, 2);
  time->millisecond = field(20, 3);
  return true;
}
