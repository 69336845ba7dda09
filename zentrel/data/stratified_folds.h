// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "shared/local_clock.h"
#include "zentrel/data/survey_record.h"

// The seeded generator of the cross-validation's folds (SplitMix64): the
// same seed gives the same draws on every machine. The Data dialog's own
// test split keeps its picker; this one is apart from it.
class FoldGenerator {
 public:
  explicit FoldGenerator(uint64_t seed) : state(seed) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n-1 (n >= 1), without the bias of a plain modulo.
  uint64_t Below(uint64_t n);

 private:
  uint64_t state;
};

// A seed read from the clock, for a run given none: a frozen clock fixes it.
uint32_t SeedFromClock(const LocalTime& time);

// The fold of each record (0 .. folds-1), stratified by class: the records
// of each class code are shuffled and dealt to the folds in turn, each class
// going on where the one before stopped, so every fold holds each class's
// records in the same proportion, and as many records as any other, to one
// record. The file's order makes no difference to the spread. `folds` >= 1.
std::vector<int> StratifiedFolds(const SurveyRecord* records, int recordCount, int folds,
                                 FoldGenerator& generator);
