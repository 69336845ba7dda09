// SPDX-License-Identifier: BSD-3-Clause
// The fast training against the literal one on many random surveys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/boosting_reference.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/tests/random_survey.h"
#include "zentrel/tests/same_bits.h"

namespace {

// What training showed, the errors as their bits.
class FeedbackLog : public BoostingFeedback {
 public:
  void TrainingStarted() override { events.push_back("started"); }
  void IterationStarting(int c) override { events.push_back("iteration " + std::to_string(c)); }
  void TrainingAborted(int c, double error) override {
    uint64_t bits;
    std::memcpy(&bits, &error, sizeof bits);
    events.push_back("aborted " + std::to_string(c) + " " + std::to_string(bits));
  }
  std::vector<std::string> events;
};

struct Training {
  std::unique_ptr<ClassifierTables> tables = std::make_unique<ClassifierTables>();
  int totalTreeNodes = 5;
  FeedbackLog feedback;
  uint8_t result = 0;
};

// How a survey is drawn for a seed: mostly at random, and the ways to an
// undefined or a zero first error on some seeds.
std::vector<SurveyRecord> SurveyFor(uint32_t seed, RandomSurvey& random, const AnswerLists& lists) {
  std::vector<SurveyRecord> records =
      random.Records(lists, random.Between(0, 45), random.Chance(0.5) ? 0.0 : 0.3);
  switch (seed % 10) {
    case 1:  // no record at all: 0/0
      records.clear();
      break;
    case 2:  // no enabled record: 0/0
      for (SurveyRecord& record : records) record.enabled = 0;
      break;
    case 3:  // one class only: the first tree makes no error
      for (SurveyRecord& record : records) record.code[0] = 1;
      break;
    default:
      break;
  }
  return records;
}

TEST(BoostingDifferentialTest, FastTrainingMatchesTheLiteralOneBitForBit) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 3 == 0 ? 6 : 3);
    const std::vector<SurveyRecord> records = SurveyFor(seed, random, lists);
    const SurveyRecord query = random.Records(lists, 1, 0.0)[0];
    const std::string context = "seed " + std::to_string(seed);

    Training literal;
    Training fast;
    for (Training* training : {&literal, &fast}) {
      ClassifierTables& tables = *training->tables;
      // The single tree that training must put back, and stale weights.
      tables.classificationTree[3].res = 4;
      std::fill_n(tables.recordWeights.begin(), 64, 0.5);
      ResetBoostedTrees(tables.boosting);
      const TreeTrainingSet set{records.data(), static_cast<int>(records.size()),
                                tables.recordWeights.data(), &lists};
      const auto train = training == &literal ? reference::TrainBoosting : TrainBoosting;
      training->result =
          train(query, tables.boosting, tables.classificationTree, tables.recordWeights.data(), set,
                training->totalTreeNodes, training->feedback);
    }

    EXPECT_EQ(literal.result, fast.result) << context;
    EXPECT_EQ(literal.totalTreeNodes, fast.totalTreeNodes) << context;
    EXPECT_EQ(literal.feedback.events, fast.feedback.events) << context;
    const ClassifierTables& a = *literal.tables;
    const ClassifierTables& b = *fast.tables;
    EXPECT_TRUE(SameTree(a.classificationTree, b.classificationTree)) << context;
    for (int c = 0; c < BOOSTING_TREES; ++c) {
      EXPECT_TRUE(SameTree(a.boosting.boostedTrees[c], b.boosting.boostedTrees[c]))
          << context << " tree " << c;
      EXPECT_TRUE(SameBits(a.boosting.classifierWeights[c], b.boosting.classifierWeights[c]))
          << context << " tree " << c;
    }
    for (int i = 0; i < 64; ++i) {
      EXPECT_TRUE(SameBits(a.recordWeights[i], b.recordWeights[i])) << context << " weight " << i;
    }
    for (const SurveyRecord& record : records) {
      EXPECT_EQ(VoteBoosting(a.boosting, record, lists), VoteBoosting(b.boosting, record, lists))
          << context;
    }
  }
}

}  // namespace
