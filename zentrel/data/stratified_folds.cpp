// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/stratified_folds.h"

#include <array>
#include <utility>

// Assigns records to folds in a repeatable way: Below turns the generator's draws into even picks,
// and StratifiedFolds shuffles each class with them before dealing it out.
uint64_t FoldGenerator::Below(uint64_t n) {
  // Draws at or above the largest multiple of n would favour small numbers.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return draw % n;
}

uint32_t SeedFromClock(const LocalTime& time) {
  uint64_t seed = time.year;
  for (const uint16_t field :
       {time.month, time.day, time.hour, time.minute, time.second, time.millisecond}) {
    // Three decimal places hold any field up to 999; the year's share outgrows 64 bits and wraps,
    // which unsigned arithmetic defines.
    seed = seed * 1000 + field;
  }
  return static_cast<uint32_t>(seed ^ (seed >> 32));
}

std::vector<int> StratifiedFolds(const SurveyRecord* records, int recordCount, int folds,
                                 FoldGenerator& generator) {
  std::array<std::vector<int>, 256> members;
  for (int r = 0; r < recordCount; ++r) members[records[r].code[0]].push_back(r);
  std::vector<int> fold(static_cast<size_t>(recordCount < 0 ? 0 : recordCount), 0);
  // Carried across classes: with 3 folds, a class of 4 takes 0, 1, 2, 0 and the next starts at 1.
  int next = 0;
  for (std::vector<int>& rows : members) {
    for (size_t i = rows.size(); i > 1; --i) std::swap(rows[i - 1], rows[generator.Below(i)]);
    for (const int r : rows) {
      fold[r] = next;
      next = next + 1 == folds ? 0 : next + 1;
    }
  }
  return fold;
}
