// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/local_clock.h"

// The layouts of FormatTimeStamp.
constexpr int TS_YMD_HMS = 0;     // 2004/03/07 09:05:04
constexpr int TS_COMPACT = 1;     // 20040307090504
constexpr int TS_MDY_HM = 2;      // 03/07/2004 09:05
constexpr int TS_YMD_HMS_MS = 3;  // 2004/03/07 09:05:04.032
constexpr int TS_FILE_STAMP = 4;  // 2004_03_07_09_05_04

// Turns the local time into text in one of five layouts.
class TimeStampFormatter {
 public:
  explicit TimeStampFormatter(const LocalClock& clock) : clock(clock) {}
  virtual ~TimeStampFormatter() = default;

  // The time read now, in the layout of `kind`; empty for any other kind.
  std::string FormatTimeStamp(int kind) const;

 private:
  const LocalClock& clock;
};
