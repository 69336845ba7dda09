// SPDX-License-Identifier: BSD-3-Clause
// The impurity tree's one-pass growth and the boosting that grows its trees
// on rows laid out once, against the growth first written: the same nodes
// and the same votes to the bit, on hand-made tables, on random surveys
// whose weights 0.1, 0.2 and 0.3 make sums that are equal on paper round
// apart, with weights of 1, whose repeated rows are summed once each, and
// on a table large enough to be summed on several threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/impurity_tree_reference.h"
#include "zentrel/classifiers/multi_class_boosting.h"
#include "zentrel/classifiers/multi_class_boosting_reference.h"
#include "zentrel/tests/random_survey.h"
#include "zentrel/tests/same_bits.h"

namespace {

::testing::AssertionResult SameImpurityTree(const ImpurityTree& expected,
                                            const ImpurityTree& actual) {
  if (expected.nodes.size() != actual.nodes.size()) {
    return ::testing::AssertionFailure()
           << expected.nodes.size() << " nodes expected, got " << actual.nodes.size();
  }
  for (size_t n = 0; n < expected.nodes.size(); ++n) {
    const ImpurityTreeNode& e = expected.nodes[n];
    const ImpurityTreeNode& a = actual.nodes[n];
    if (e.question != a.question || e.threshold != a.threshold || e.left != a.left ||
        e.right != a.right || e.prediction != a.prediction) {
      return ::testing::AssertionFailure()
             << "node " << n << ": expected question " << e.question << " threshold " << e.threshold
             << " prediction " << int{e.prediction} << ", got question " << a.question
             << " threshold " << a.threshold << " prediction " << int{a.prediction};
    }
  }
  return ::testing::AssertionSuccess();
}

void ExpectSameBoosting(const MultiClassBoosting& expected, const MultiClassBoosting& actual,
                        const std::string& context) {
  EXPECT_EQ(expected.fallback, actual.fallback) << context;
  ASSERT_EQ(expected.trees.size(), actual.trees.size()) << context;
  for (size_t t = 0; t < expected.trees.size(); ++t) {
    EXPECT_TRUE(SameImpurityTree(expected.trees[t], actual.trees[t])) << context << " tree " << t;
    EXPECT_TRUE(SameBits(expected.votes[t], actual.votes[t])) << context << " tree " << t;
  }
}

SurveyRecord Record(std::initializer_list<int> codes) {
  SurveyRecord record{};
  int j = 0;
  for (const int code : codes) record.code[j++] = static_cast<uint8_t>(code);
  record.enabled = 1;
  return record;
}

std::vector<int> AllRows(size_t count) {
  std::vector<int> rows(count);
  for (size_t r = 0; r < count; ++r) rows[r] = static_cast<int>(r);
  return rows;
}

std::vector<int> EnabledRows(const std::vector<SurveyRecord>& records) {
  std::vector<int> rows;
  for (size_t r = 0; r < records.size(); ++r) {
    if (records[r].enabled == 1) rows.push_back(static_cast<int>(r));
  }
  return rows;
}

// Questions 1 and 2 tell the classes apart equally well, so that the first
// question must win; NA codes go right of every threshold; class 11 of one
// record rides along.
std::vector<SurveyRecord> HandMade() {
  return {Record({0, 1, 1, 99}), Record({0, 1, 1, 2}), Record({1, 2, 2, 2}),
          Record({1, 2, 2, 99}), Record({2, 3, 3, 1}), Record({2, 99, 99, 1}),
          Record({11, 3, 3, 3}), Record({0, 1, 1, 3})};
}

TEST(ImpurityTreeDifferentialTest, HandMadeAndNearTieTablesGrowTheSameTree) {
  const std::vector<SurveyRecord> handMade = HandMade();
  for (const int leaf : {1, 2, 3}) {
    const std::vector<double> ones(handMade.size(), 1.0);
    const std::vector<int> rows = AllRows(handMade.size());
    EXPECT_TRUE(
        SameImpurityTree(reference::GrowImpurityTree(handMade.data(), rows, ones, {4, leaf}),
                         GrowImpurityTree(handMade.data(), rows, ones, {4, leaf})))
        << "leaf " << leaf;
  }
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    RandomSurvey random(seed * 6007);
    const AnswerLists lists = random.Codebook(6);
    const std::vector<SurveyRecord> records = random.Records(lists, random.Between(0, 150), 0.3);
    // The enabled records, so that rows are not the table's positions.
    const std::vector<int> rows = EnabledRows(records);
    const ImpurityTreeLimits limits{random.Between(0, 9), random.Between(1, 4)};
    // Weights of 1, as the single tree has them, and near ties.
    for (const std::vector<double>& weights :
         {std::vector<double>(rows.size(), 1.0),
          random.NearTieWeights(static_cast<int>(rows.size()))}) {
      EXPECT_TRUE(
          SameImpurityTree(reference::GrowImpurityTree(records.data(), rows, weights, limits),
                           GrowImpurityTree(records.data(), rows, weights, limits)))
          << "seed " << seed << " weights " << weights.front();
    }
  }
}

// Large enough to be summed and grown on several threads; with weights of
// 1 its many repeated rows are summed once each.
TEST(ImpurityTreeDifferentialTest, ALargeTableGrowsTheSameTree) {
  RandomSurvey random(424242);
  const AnswerLists lists = random.Codebook(5);
  std::vector<SurveyRecord> records = random.Records(lists, 70000, 0.0);
  for (size_t r = 0; r < records.size(); ++r) {
    SurveyRecord& record = records[r];
    // Half the records of few patterns, the rest of many.
    if (r % 2 == 0) {
      for (int j = 6; j < ATTRIBUTE_COUNT; ++j) record.code[j] = 1;
    }
    record.code[0] = static_cast<uint8_t>((record.code[2] + record.code[5]) % 4);
    if (random.Chance(0.3)) record.code[0] = static_cast<uint8_t>(random.Between(0, 3));
  }
  const std::vector<int> rows = AllRows(records.size());
  for (const std::vector<double>& weights :
       {std::vector<double>(rows.size(), 1.0),
        random.NearTieWeights(static_cast<int>(rows.size()))}) {
    EXPECT_TRUE(SameImpurityTree(reference::GrowImpurityTree(records.data(), rows, weights, {4, 2}),
                                 GrowImpurityTree(records.data(), rows, weights, {4, 2})))
        << "weights " << weights.front();
  }
}

TEST(MultiClassBoostingDifferentialTest, TheRoundsAgreeToTheBit) {
  const std::vector<SurveyRecord> handMade = HandMade();
  for (const int depth : {1, 2, 3}) {
    const std::vector<int> rows = AllRows(handMade.size());
    ExpectSameBoosting(reference::TrainMultiClassBoosting(handMade.data(), rows, {30, depth}),
                       TrainMultiClassBoosting(handMade.data(), rows, {30, depth}),
                       "hand-made depth " + std::to_string(depth));
  }
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RandomSurvey random(seed * 7741);
    const AnswerLists lists = random.Codebook(5);
    const std::vector<SurveyRecord> records = random.Records(lists, random.Between(0, 120), 0.2);
    const std::vector<int> rows = EnabledRows(records);
    const MultiClassBoostingLimits limits{random.Between(1, 40), random.Between(1, 4)};
    ExpectSameBoosting(reference::TrainMultiClassBoosting(records.data(), rows, limits),
                       TrainMultiClassBoosting(records.data(), rows, limits),
                       "seed " + std::to_string(seed));
  }
}

}  // namespace
