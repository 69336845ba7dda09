// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/query_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QueryCodeTest, ReadsTheCodeBeforeTheFirstFullStop) {
  const struct {
    std::string text;
    int code;
  } cases[] = {
      {"NA", 99},           {"3. Divorced", 3},  {"0. None", 0}, {"300. far", 44},
      {"-1.x", 255},        {" 7.5. x", 7},      {"12abc. d", 12},
      // No number before the full stop reads as a missing answer.
      {"x. Other", 99},     {". 4", 99},         {"", 99},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryCode(c.text), c.code) << '"' << c.text << '"';
}

}  // namespace
