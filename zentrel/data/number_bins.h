// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <optional>
#include <string>

#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// The import's note of which questions hold bins of numbers, beside the
// codebook in the data folder. The codebook's readers never read it; k
// nearest neighbours does, to compare those questions by how many bins apart
// two answers are. In text mode, each line ending in "\r\n":
//
//   number bins of survey pair 3f09a1c2b4d5e6f7
//   Q2 10
//   Q5 9
//
// The first line names the import by the id its marker "survey-pair" holds,
// so the note is only ever taken with the pair it came with. Then one line
// per question that holds number bins, named as its question line in
// info.txt names it ("Q1" is question 0, the class), with its number of
// bins, codes 1 to that number. An import writes the note always, with no
// question line when no column held numbers.
inline constexpr const char* NUMBER_BINS_FILE = "number-bins.txt";

// Per question 0 to 13, its number of bins of numbers; 0 for a question
// whose answers are no bins.
using NumberBinCounts = std::array<int, ATTRIBUTE_COUNT>;

// The note's text for the import `pairId` (its marker's id).
std::string NumberBinsText(const std::string& pairId, const NumberBinCounts& counts);

struct NumberBinsReading {
  // The note's counts, when the folder holds a sound note of its pair.
  std::optional<NumberBinCounts> counts;
  // When the folder holds a note that is not taken: one line saying why.
  std::string problem;
};

// The note in `dataFolder`, held against the folder's marker and against
// `answerLists`, the codebook read from the same folder (each question it
// names must hold exactly its bins, codes 1 to the count). Nothing, and no
// problem, when there is no note. Never reads more than a few KiB.
NumberBinsReading ReadNumberBins(const std::string& dataFolder, const AnswerLists& answerLists);
