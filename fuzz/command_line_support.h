#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/local_clock.h"

// A command line from the fuzzer's bytes: the words between NUL bytes.
std::vector<std::string> WordsOf(std::string_view bytes);

// The --clock text of a time.
std::string ClockText(const LocalTime& time);
bool SameTime(const LocalTime& a, const LocalTime& b);
