// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/time_stamps.h"

#include <gtest/gtest.h>

namespace {

// Pins the exact text of each layout, using a clock frozen at a time built by this helper, so the
// results do not depend on when the tests run.
LocalTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
             uint16_t second, uint16_t millisecond) {
  return LocalTime{year, month, day, hour, minute, second, millisecond};
}

TEST(TimeStampFormatterTest, FormatsTheFiveLayouts) {
  // Every field but the year is below its full width, so a missing zero shows in any layout.
  const FrozenClock clock(At(2004, 3, 7, 9, 5, 4, 32));
  const TimeStampFormatter formatter(clock);
  EXPECT_EQ(formatter.FormatTimeStamp(TS_YMD_HMS), "2004/03/07 09:05:04");
  EXPECT_EQ(formatter.FormatTimeStamp(TS_COMPACT), "20040307090504");
  EXPECT_EQ(formatter.FormatTimeStamp(TS_MDY_HM), "03/07/2004 09:05");
  EXPECT_EQ(formatter.FormatTimeStamp(TS_YMD_HMS_MS), "2004/03/07 09:05:04.032");
  EXPECT_EQ(formatter.FormatTimeStamp(TS_FILE_STAMP), "2004_03_07_09_05_04");
}

TEST(TimeStampFormatterTest, PadsOnlyWhereTheLayoutSays) {
  // The second, 10, is the first value without a leading zero; the year stays at three digits
  // while 5 ms becomes 005.
  const FrozenClock clock(At(987, 12, 31, 23, 59, 10, 5));
  const TimeStampFormatter formatter(clock);
  EXPECT_EQ(formatter.FormatTimeStamp(TS_YMD_HMS_MS), "987/12/31 23:59:10.005");
}

TEST(TimeStampFormatterTest, OtherKindsGiveAnEmptyText) {
  const FrozenClock clock(At(2004, 3, 7, 9, 5, 4, 32));
  const TimeStampFormatter formatter(clock);
  // -1 and 5 lie just outside the valid range of 0 to 4.
  for (const int kind : {-1, 5, 100}) EXPECT_EQ(formatter.FormatTimeStamp(kind), "") << kind;
}

}  // namespace
