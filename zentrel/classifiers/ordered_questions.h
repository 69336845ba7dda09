// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <optional>

#include "zentrel/data/answer_lists.h"
#include "zentrel/data/number_bins.h"
#include "zentrel/data/survey_record.h"

// Per question 1..13, how far apart two codes are for k nearest neighbours.
// A question whose answers are bins of numbers (the import's note names
// them; in a folder without one, the labels "3. 4.9 to 5.6", "4. 7" and
// "5. (no value given)" the import gives bins) is ordered: codes a and b
// are |a - b| / span apart, span being its largest code less its smallest.
// Any other question is compared for equality: 0 or 1 apart. Entry 0, the
// class, is unused.
struct QuestionDistances {
  std::array<bool, ATTRIBUTE_COUNT> ordered{};
  std::array<int, ATTRIBUTE_COUNT> span{};
};

// Which questions hold number bins comes from the import's note
// (number_bins.h) when the codebook is the one NoteNumberBins was last told
// of with a note, and otherwise from the labels: a folder made by hand, or
// imported before the import wrote its note, reads as it always did.
QuestionDistances QuestionDistancesOf(const AnswerLists& answerLists);

// The same from the note's counts (a question of 2 bins or more is
// ordered), and from the labels alone.
QuestionDistances QuestionDistancesOf(const AnswerLists& answerLists, const NumberBinCounts& counts);
QuestionDistances QuestionDistancesFromLabels(const AnswerLists& answerLists);

// The Data dialog tells here of the codebook it read and the note read with
// it (nothing: none, or one not taken), for the classifiers that are handed
// only the answer lists. The codebook is known by its lines, so copies of it
// (a comparison's, a cross-validation's on a thread of its own) find the
// note too. Safe from any thread.
void NoteNumberBins(const AnswerLists& answerLists, const std::optional<NumberBinCounts>& counts);

// What two records' answers to question j add to their distance: as above,
// and half way (0.5) when either is missing, as the one-neighbour's score
// counts a missing answer half way between a match and a mismatch.
double AnswerDistance(const QuestionDistances& distances, int j, uint8_t a, uint8_t b);
