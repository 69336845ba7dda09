// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The local date and time as the operating system's local clock gives it,
// each field an unsigned 16-bit value.
struct LocalTime {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;

  bool operator==(const LocalTime&) const = default;
};

// Where both programs read the time: the random picker's milliseconds and
// every time stamp. A frozen clock stands in for reproducible runs.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime Now() const = 0;
};

// The real local clock.
class SystemClock final : public LocalClock {
 public:
  LocalTime Now() const override;
};

// A clock that always tells the same time.
class FrozenClock final : public LocalClock {
 public:
  explicit FrozenClock(const LocalTime& time) : frozenTime(time) {}
  LocalTime Now() const override { return frozenTime; }

 private:
  LocalTime frozenTime;
};

// Parses "YYYY-MM-DD HH:MM:SS.mmm" with every field in its calendar range:
// the day must exist in its month (the Gregorian calendar's leap years).
// Returns false, leaving *time untouched, for any other text.
bool ParseClockText(std::string_view text, LocalTime* time);

// Why ParseClockText refuses `text`, in a few words; empty when it takes it.
std::string ClockTextProblem(std::string_view text);
