#include "shared/local_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseClockTextTest, ReadsEveryField) {
  LocalTime time;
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
  for (const char* text : {"", "2004-03-07 09:05:04", "2004-03-07T09:05:04.032",
                           "2004-13-07 09:05:04.032", "2004-03-00 09:05:04.032",
                           "2004-03-07 24:05:04.032", "2004-03-07 09:60:04.032",
                           "2004-03-07 09:05:04.0321", "2004-03-07 09:05:04.03x"}) {
    LocalTime time;
    EXPECT_FALSE(ParseClockText(text, &time)) << text;
  }
}

}  // namespace
