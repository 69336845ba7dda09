// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tests/random_survey.h"

#include <string>

AnswerLists RandomSurvey::Codebook(int maxAnswers) {
  AnswerLists lists;
  // One codebook in twenty has no classes; of the rest, one in ten has 11 or 12 and the others 1
  // to 5.
  const int classes = Chance(0.05) ? 0 : Chance(0.1) ? Between(11, 12) : Between(1, 5);
  for (int c = 0; c < classes; ++c) lists[0].push_back(std::to_string(c) + ". class");
  // The placeholder replaces the text at 0 and keeps the list's length, so later codes stay at
  // their positions and Code() can still draw 0.
  if (!lists[0].empty() && Chance(0.5)) lists[0][0] = ZERO_NOT_USED;
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    const int count = Chance(0.1) ? Between(0, 1) : Between(2, maxAnswers);
    for (int c = 0; c < count; ++c) lists[v].push_back(std::to_string(c) + ". answer");
    if (!lists[v].empty() && Chance(0.5)) lists[v][0] = ZERO_NOT_USED;
  }
  return lists;
}

uint8_t RandomSurvey::Code(const std::vector<std::string>& answers) {
  if (Chance(0.08)) return NA_CODE;
  // Now and then a code the codebook does not have.
  if (answers.empty() || Chance(0.04)) return static_cast<uint8_t>(Between(0, 255));
  // The empty list has returned above, so the upper bound is at least 0.
  return static_cast<uint8_t>(Between(0, static_cast<int>(answers.size()) - 1));
}

std::vector<SurveyRecord> RandomSurvey::Records(const AnswerLists& lists, int count,
                                                double heldOut) {
  std::vector<SurveyRecord> records(count);
  for (SurveyRecord& record : records) {
    for (int v = 0; v < ATTRIBUTE_COUNT; ++v) record.code[v] = Code(lists[v]);
    // Each record is held out by its own draw, so the number varies: 0.3 of 100 records gives
    // about 30, not exactly 30.
    record.enabled = Chance(heldOut) ? 0 : 1;
  }
  return records;
}

std::vector<double> RandomSurvey::NearTieWeights(int count) {
  static const double values[] = {0.1, 0.2, 0.3};
  std::vector<double> weights(count);
  for (double& weight : weights) weight = values[Between(0, 2)];
  return weights;
}
