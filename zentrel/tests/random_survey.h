// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// Random surveys for the tests that hold the fast classifiers against the
// literal ones: small code ranges so that scores, errors and sums tie often,
// with missing answers, held-out records, placeholders and codes beyond the
// codebook and the class sums.
class RandomSurvey {
 public:
  explicit RandomSurvey(uint32_t seed) : generator(seed) {}

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(generator); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(generator); }

  // Up to `maxAnswers` answers per question, placeholder at 0 on a coin
  // toss; 0 to 12 classes, now and then none or more than the sums hold.
  AnswerLists Codebook(int maxAnswers);

  // `count` records over the codebook's codes, with some NA answers and
  // classes, codes past the lists, and `heldOut` of them disabled.
  std::vector<SurveyRecord> Records(const AnswerLists& lists, int count, double heldOut);

  // One weight per record, 0.1, 0.2 or 0.3: sums that are equal on paper
  // round apart, and differently in different orders (0.1 + 0.2 + 0.3 is
  // not 0.3 + 0.2 + 0.1).
  std::vector<double> NearTieWeights(int count);

  std::mt19937& Generator() { return generator; }

 private:
  uint8_t Code(const std::vector<std::string>& answers);

  std::mt19937 generator;
};
