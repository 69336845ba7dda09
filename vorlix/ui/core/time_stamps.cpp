// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/time_stamps.h"

#include "shared/c_format.h"

namespace {

// A value below 10 gets a leading zero; any other is written plainly.
std::string TwoDigits(unsigned value) {
  return value < 10 ? CFormat("0%u", value) : CFormat("%u", value);
}

}  // namespace

std::string TimeStampFormatter::FormatTimeStamp(int kind) const {
  // Read once, so that every field belongs to the same instant; separate reads could fall on
  // either side of midnight.
  const LocalTime now = clock.Now();
  // The year is not padded, so TS_COMPACT has its 14 digits only for years of four digits.
  const std::string year = CFormat("%u", static_cast<unsigned>(now.year));
  const std::string month = TwoDigits(now.month);
  const std::string day = TwoDigits(now.day);
  const std::string hour = TwoDigits(now.hour);
  const std::string minute = TwoDigits(now.minute);
  const std::string second = TwoDigits(now.second);
  // Three digits, because the value follows a decimal point: 32 ms must read .032, not .32.
  const std::string millisecond = CFormat("%03u", static_cast<unsigned>(now.millisecond));
  switch (kind) {
    case TS_YMD_HMS:
      return year + "/" + month + "/" + day + " " + hour + ":" + minute + ":" + second;
    case TS_COMPACT:
      return year + month + day + hour + minute + second;
    case TS_MDY_HM:
      return month + "/" + day + "/" + year + " " + hour + ":" + minute;
    case TS_YMD_HMS_MS:
      return year + "/" + month + "/" + day + " " + hour + ":" + minute + ":" + second + "." +
             millisecond;
    case TS_FILE_STAMP:
      // Without slashes, colons or spaces the text can be part of a file name.
      return year + "_" + month + "_" + day + "_" + hour + "_" + minute + "_" + second;
    default:
      return std::string();
  }
}
