// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>

#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// Per question 1..13, how far apart two codes are for k nearest neighbours.
// A question whose answers are bins of numbers (the import labels them
// "3. 4.9 to 5.6", "4. 7", "5. (no value given)") is ordered: codes a and b
// are |a - b| / span apart, span being its largest code less its smallest.
// Any other question is compared for equality: 0 or 1 apart. Entry 0, the
// class, is unused.
struct QuestionDistances {
  std::array<bool, ATTRIBUTE_COUNT> ordered{};
  std::array<int, ATTRIBUTE_COUNT> span{};
};

QuestionDistances QuestionDistancesOf(const AnswerLists& answerLists);

// What two records' answers to question j add to their distance: as above,
// and half way (0.5) when either is missing, as the one-neighbour's score
// counts a missing answer half way between a match and a mismatch.
double AnswerDistance(const QuestionDistances& distances, int j, uint8_t a, uint8_t b);
