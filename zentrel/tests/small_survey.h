// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/test_support/test_files.h"

// A survey of 40 records, two classes of unequal size, in DIR/data: small
// enough for every classifier to run at once, uneven enough that the
// classifiers and the majority class do not all agree.
inline void WriteSmallSurvey(const std::string& dir) {
  std::string data;
  for (int i = 0; i < 40; ++i) data += i % 4 == 0 ? "1 1 0\r\n" : i % 7 == 0 ? "2 1 1\r\n" : "2 2 1\r\n";
  WriteFileBytes(dir + "/data/data.txt", data);
  WriteFileBytes(dir + "/data/info.txt",
                 "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 SEX\r\n1. Male\r\n2. Female\r\n"
                 "Q3 KIDS\r\n0. None\r\n1. One\r\n");
}
