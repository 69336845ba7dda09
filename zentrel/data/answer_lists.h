// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>
#include <vector>

#include "zentrel/data/survey_record.h"

// Placeholder at position 0 of a list whose answers start at code 1.
inline constexpr const char* ZERO_NOT_USED = "zeroNotUsed";

// Per question, the answer lines of the codebook indexed by code: entry c of
// list k is the whole answer line of code c of question k, its leading code
// number and full stop included.
// The text of a question the import of a table had no column for, and of
// its one answer.
inline constexpr const char* UNUSED_QUESTION = "(unused)";
inline constexpr const char* UNUSED_ANSWER = "1. (unused)";

using AnswerLists = std::array<std::vector<std::string>, ATTRIBUTE_COUNT>;
