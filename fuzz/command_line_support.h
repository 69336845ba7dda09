// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/local_clock.h"

// A command line from the fuzzer's bytes: the words between NUL bytes.
std::vector<std::string> WordsOf(std::string_view bytes);

// The --clock text of a time.
std::string ClockText(const LocalTime& time);

// Whether two command lines read the same --clock: neither, or both the
// same time (a time not frozen is no part of the line).
template <typename CommandLine>
bool SameClock(const CommandLine& a, const CommandLine& b) {
  return a.clockFrozen == b.clockFrozen && (!a.clockFrozen || a.frozenTime == b.frozenTime);
}
