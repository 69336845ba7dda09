// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/percent_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParsePercentFieldTest, AcceptsWholeNumbersFromZeroToHundredOnly) {
  const struct {
    std::string text;
    int percent;  // -1: refused
  } cases[] = {
      {"0", 0},    {"100", 100}, {" 30\t", 30}, {"007", 7},   {"101", -1}, {"-5", -1},
      {"+5", -1},  {"", -1},     {"  ", -1},    {"5 0", -1},  {"5x", -1},  {"3.5", -1},
      {"99999999999999999999", -1},
  };
  for (const auto& c : cases) {
    // No accepted case expects 42, so a refused text that still wrote to percent would show up
    // below.
    uint8_t percent = 42;
    // The 20-digit case must be refused at its third digit, where the value reaches 999, long
    // before an int could overflow.
    const bool accepted = ParsePercentField(c.text, &percent);
    EXPECT_EQ(accepted, c.percent >= 0) << '"' << c.text << '"';
    EXPECT_EQ(percent, accepted ? c.percent : 42) << '"' << c.text << '"';
  }
}

}  // namespace
