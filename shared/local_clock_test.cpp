// SPDX-License-Identifier: BSD-3-Clause
#include "shared/local_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseClockTextTest, ReadsEveryField) {
  LocalTime time;
  // Every field has a value of its own, so two swapped positions would show, and the leading zeros
  // check that "032" is read as 32.
  ASSERT_TRUE(ParseClockText("2004-03-07 09:05:04.032", &time));
  EXPECT_EQ(time.year, 2004);
  EXPECT_EQ(time.month, 3);
  EXPECT_EQ(time.day, 7);
  EXPECT_EQ(time.hour, 9);
  EXPECT_EQ(time.minute, 5);
  EXPECT_EQ(time.second, 4);
  EXPECT_EQ(time.millisecond, 32);
}

TEST(ParseClockTextTest, RefusesMalformedTexts) {
  // In turn: no text, no milliseconds, a T for the space, month 13, day 0, hour 24, minute 60, a
  // fourth millisecond digit and a letter in the last place.
  for (const char* text : {"", "2004-03-07 09:05:04", "2004-03-07T09:05:04.032",
                           "2004-13-07 09:05:04.032", "2004-03-00 09:05:04.032",
                           "2004-03-07 24:05:04.032", "2004-03-07 09:60:04.032",
                           "2004-03-07 09:05:04.0321", "2004-03-07 09:05:04.03x"}) {
    LocalTime time;
    EXPECT_FALSE(ParseClockText(text, &time)) << text;
  }
}

TEST(ParseClockTextTest, TakesOnlyDaysThatExist) {
  struct Case {
    const char* text;
    bool exists;
  };
  // The February rows cover each leap year rule: 2023 is no multiple of 4, 2024 is one, 1900 is a
  // multiple of 100 but not of 400, and 2000 is a multiple of 400. The 31st is tried in all four
  // months of 30 days.
  const Case cases[] = {
      {"2023-02-28 10:00:00.000", true},  {"2023-02-29 10:00:00.000", false},
      {"2023-02-31 10:00:00.000", false}, {"2024-02-29 10:00:00.000", true},
      {"1900-02-29 10:00:00.000", false}, {"2000-02-29 10:00:00.000", true},
      {"2023-04-30 23:59:59.999", true},  {"2023-04-31 00:00:00.000", false},
      {"2023-06-31 00:00:00.000", false}, {"2023-09-31 00:00:00.000", false},
      {"2023-11-31 00:00:00.000", false}, {"2023-12-31 00:00:00.000", true},
      {"2023-01-32 00:00:00.000", false},
  };
  for (const Case& c : cases) {
    LocalTime time;
    EXPECT_EQ(ParseClockText(c.text, &time), c.exists) << c.text;
  }
}

}  // namespace

TEST(ClockTextProblemTest, SaysWhichFieldIsWrong) {
  EXPECT_EQ(ClockTextProblem("2023-02-28 10:00:00.000"), "");
  EXPECT_EQ(ClockTextProblem("2023-02-31 10:00:00.000"), "month 2 of 2023 has no day 31");
  EXPECT_EQ(ClockTextProblem("2023-13-01 10:00:00.000"), "there is no month 13");
  EXPECT_EQ(ClockTextProblem("2023-01-01 24:00:00.000"), "no such time of day");
  // This text has 16 characters, so the length test must refuse it before text[16] is looked at.
  EXPECT_EQ(ClockTextProblem("2023-01-01 10:00"), "not of the form YYYY-MM-DD HH:MM:SS.mmm");
  // The digit check comes before the ranges, so "0a" is not reported as a month.
  EXPECT_EQ(ClockTextProblem("2023-0a-01 10:00:00.000"), "every field must be digits");
}
