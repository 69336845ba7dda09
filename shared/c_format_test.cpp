// SPDX-License-Identifier: BSD-3-Clause
#include "shared/c_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Pins the results of CFormat, ScanDecimal and ScanInt, mostly at their edges: a locale with a
// decimal comma, text with no number, clamping to 64 bits and narrowing to 32. Only the locale
// test changes process-wide state, and it sets the "C" locale before it ends.
TEST(CFormatTest, FormatsLikePrintf) {
  EXPECT_EQ(CFormat("%d|%3d|%2.2g|%.3f|%s", 7, 5, 0.04, 33.3333f, "x"), "7|  5|0.04|33.333|x");
  EXPECT_EQ(CFormat("%g", 1e-7), "1e-07");
  EXPECT_EQ(CFormat("%s", ""), "");
}

TEST(CFormatTest, KeepsTheFullStopInAnyLocale) {
  const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (chosen == nullptr) chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // EXPECT rather than ASSERT, so a failure still reaches the line that resets the locale.
  EXPECT_EQ(CFormat("%.3f", 1.5), "1.500");
  std::setlocale(LC_ALL, "C");
}

struct ScanCase {
  const char* text;
  bool read;
  int64_t value;
};

TEST(ScanDecimalTest, ReadsAsPercentDDoes) {
  const ScanCase cases[] = {
      {"12", true, 12},        {"12abc", true, 12},    {"  \t-7x", true, -7},
      {"+5", true, 5},         {"", false, 0},         {"abc", false, 0},
      {"-", false, 0},         {"+ 5", false, 0},      {"0x10", true, 0},
      {"300", true, 300},      {"99999999999999999999", true, INT64_MAX},
      {"-99999999999999999999", true, INT64_MIN},      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
  };
  for (const ScanCase& c : cases) {
    // A marker no case expects: it must survive a refused text, which shows that the value was
    // left untouched.
    int64_t value = -12345;
    EXPECT_EQ(ScanDecimal(c.text, &value), c.read) << c.text;
    EXPECT_EQ(value, c.read ? c.value : -12345) << c.text;
  }
}

TEST(ScanIntTest, KeepsTheLow32Bits) {
  int32_t value = 0;
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
  ASSERT_TRUE(ScanInt("4294967297", &value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(ScanInt("-1", &value));
  EXPECT_EQ(value, -1);
  ASSERT_TRUE(ScanInt("2000000000", &value));
  EXPECT_EQ(value, 2000000000);
}

}  // namespace
