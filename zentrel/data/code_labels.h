// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>

#include "zentrel/data/answer_lists.h"

// How code c of question k is shown: "NA" for a missing answer, otherwise
// entry c of answer list k. A code the list has no entry for (a missing
// codebook, or a code beyond its answers) is shown as its bare number.
// Whether question k is one the import of a table had no column for.
bool QuestionUnused(const std::string& questionText, const std::vector<std::string>& answers);

std::string CodeLabel(const AnswerLists& answerLists, int question, uint8_t code);
