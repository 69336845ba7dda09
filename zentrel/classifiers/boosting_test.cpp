// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/boosting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/boosting_reference.h"
#include "zentrel/classifiers/boosting_rules.h"
#include "zentrel/classifiers/classifier_tables.h"

namespace {

AnswerLists MakeAnswerLists(int classes) {
  AnswerLists lists;
  for (int c = 0; c < classes; ++c) lists[0].push_back(std::to_string(c) + ". class");
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    lists[v] = {ZERO_NOT_USED, "1. one", "2. two", "3. three"};
  }
  return lists;
}

SurveyRecord MakeRecord(uint8_t classCode, uint8_t q1, uint8_t q2 = 1, uint8_t enabled = 1) {
  SurveyRecord record{};
  record.code[0] = classCode;
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) record.code[v] = 1;
  record.code[1] = q1;
  record.code[2] = q2;
  record.enabled = enabled;
  return record;
}

// Keeps what training showed, in order.
class FeedbackRecorder : public BoostingFeedback {
 public:
  void TrainingStarted() override { events.push_back("started"); }
  void IterationStarting(int c) override {
    events.push_back("iteration " + std::to_string(c));
    if (c == 2 && weights != nullptr) weightsBeforeThird.assign(weights, weights + 8);
  }
  void TrainingAborted(int c, double error) override {
    abortedAt = c;
    abortError = error;
    events.push_back("aborted " + std::to_string(c));
  }
  std::vector<std::string> events;
  int abortedAt = -1;
  double abortError = -2.0;
  // The first 8 training weights as the third iteration starts.
  const double* weights = nullptr;
  std::vector<double> weightsBeforeThird;
};

using TrainFunction = uint8_t (*)(const SurveyRecord&, BoostingStore&, TreeTable&, double*,
                                  const TreeTrainingSet&, int&, BoostingFeedback&);

// Every case runs on the fast training and on the literal one.
class BoostingTest : public ::testing::TestWithParam<TrainFunction> {
 protected:
  uint8_t Train(const std::vector<SurveyRecord>& table, const SurveyRecord& query, int classes) {
    records = table;
    answerLists = MakeAnswerLists(classes);
    TreeTrainingSet set{records.data(), static_cast<int>(records.size()),
                        tables->recordWeights.data(), &answerLists};
    ResetBoostedTrees(tables->boosting);
    return GetParam()(query, tables->boosting, tables->classificationTree,
                      tables->recordWeights.data(), set, totalTreeNodes, feedback);
  }

  std::unique_ptr<ClassifierTables> tables = std::make_unique<ClassifierTables>();
  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
  int totalTreeNodes = 0;
  FeedbackRecorder feedback;
};

// A tree whose every walk ends at node 2 with the given label.
TreeTable ConstantTree(uint8_t label) {
  TreeTable tree{};
  for (TreeNode& node : tree) node.res = EMPTY_NODE;
  tree[1].res = label;
  tree[2].res = label;
  return tree;
}

TEST_P(BoostingTest, PerfectFirstTreeEndsTrainingAndNoTreeVotes) {
  tables->classificationTree[7].res = 5;
  const SurveyRecord query = MakeRecord(0, 1);
  const uint8_t predicted = Train({MakeRecord(0, 1), MakeRecord(1, 2)}, query, 3);
  EXPECT_EQ(feedback.events, (std::vector<std::string>{"started", "iteration 0", "aborted 0"}));
  EXPECT_EQ(feedback.abortError, 0.0);
  EXPECT_EQ(predicted, 2);  // no votes: the last class
  EXPECT_EQ(tables->boosting.classifierWeights[0], 0.0);
  EXPECT_EQ(VoteBoosting(tables->boosting, query, answerLists), 2);
  // The working table is given back; the counter keeps the last tree's count.
  EXPECT_EQ(tables->classificationTree[7].res, 5);
  EXPECT_EQ(totalTreeNodes, 2);
  EXPECT_EQ(tables->boosting.boostedTrees[0][1].res, 0);
}

TEST_P(BoostingTest, NoEnabledRecordStopsWithAnUndefinedError) {
  tables->recordWeights[0] = 0.5;
  const uint8_t predicted = Train({MakeRecord(0, 1, 1, 0), MakeRecord(1, 2, 1, 0)},
                                  MakeRecord(0, 1), 4);
  EXPECT_EQ(feedback.abortedAt, 0);
  EXPECT_TRUE(std::isnan(feedback.abortError));
  EXPECT_EQ(predicted, 3);
  EXPECT_EQ(tables->recordWeights[0], 0.5);
  EXPECT_EQ(tables->boosting.boostedTrees[0][1].res, NO_SPLIT_ACCEPTED);
}

TEST_P(BoostingTest, AnErrorOfExactlyTheBoundStopsTraining) {
  // 22 of 25 records have a class no label can name: every tree errs on
  // them, and 22 sums of 1/25 over 25 of them is 0.88 exactly.
  std::vector<SurveyRecord> table(22, MakeRecord(12, 1));
  for (int i = 0; i < 3; ++i) table.push_back(MakeRecord(0, 2));
  const uint8_t predicted = Train(table, MakeRecord(0, 2), 2);
  EXPECT_EQ(feedback.abortedAt, 0);
  EXPECT_EQ(feedback.abortError, 0.88);
  EXPECT_EQ(tables->boosting.classifierWeights[0], 0.0);
  EXPECT_EQ(predicted, 1);  // no votes: the last class
}

TEST(BoostingRulesTest, TheBoundStopsAndAnErrorJustBelowItVotesLightly) {
  EXPECT_TRUE(StopsTraining(0.88));
  EXPECT_TRUE(StopsTraining(0.0));
  EXPECT_TRUE(StopsTraining(std::nan("")));
  EXPECT_FALSE(StopsTraining(0.8799));
  EXPECT_FALSE(StopsTraining(1e-300));
  EXPECT_EQ(TreeWeight(0.8799), 0.0009466291246288737);
  EXPECT_EQ(TreeWeight(0.5), 1.9924301646902063);
}

TEST_P(BoostingTest, WeightsAfterTheSecondIteration) {
  const std::vector<SurveyRecord> table = {
      MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(1, 1),
      MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(0, 2)};
  feedback.weights = tables->recordWeights.data();
  Train(table, MakeRecord(0, 2), 2);
  // Tree 0 splits question 1 and errs on records 3 and 7: e = 0.25, and
  // they grow by e^weight = 22.000000000000004. Tree 1 no longer splits:
  // both classes then weigh 3.1250000000000004, the larger class 1 takes the
  // tie, and the four records of class 0 grow by 7.333333333333334.
  EXPECT_EQ(tables->boosting.classifierWeights[0], 3.091042453358316);
  EXPECT_EQ(tables->boosting.classifierWeights[1], 1.9924301646902063);
  EXPECT_EQ(tables->boosting.boostedTrees[1][2].res, 1);
  EXPECT_EQ(feedback.weightsBeforeThird,
            (std::vector<double>{0.9166666666666667, 0.9166666666666667, 0.9166666666666667,
                                 2.7500000000000004, 0.125, 0.125, 0.125, 20.16666666666667}));
}

TEST_P(BoostingTest, NoisyRecordsTrainSeveralReweightedTrees) {
  // Question 1 tells the classes apart but for one record on each side.
  const std::vector<SurveyRecord> table = {
      MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(1, 1),
      MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(0, 2)};
  const SurveyRecord query = MakeRecord(0, 2);
  const uint8_t predicted = Train(table, query, 2);
  // The first tree errs on a quarter: weight ln(0.75 / 0.25 * 0.88 / 0.12).
  const double factor = 0.88 / (1 - 0.88);
  EXPECT_DOUBLE_EQ(factor, 7.333333333333334);
  EXPECT_EQ(tables->boosting.classifierWeights[0], std::log(0.75 / 0.25 * factor));
  EXPECT_GT(tables->boosting.classifierWeights[1], 0.0);
  ASSERT_GE(feedback.events.size(), 3u);
  EXPECT_EQ(feedback.events[0], "started");
  EXPECT_EQ(feedback.events[1], "iteration 0");
  EXPECT_EQ(feedback.events[2], "iteration 1");
  EXPECT_EQ(VoteBoosting(tables->boosting, query, answerLists), predicted);
}

// A stop asked while a tree grows ends training at once: no abort message,
// no vote weight for that tree, and the levels told as they were grown.
TEST(BoostingStopTest, AStopWhileATreeGrowsEndsTrainingAtOnce) {
  class StopInSecondTree final : public FeedbackRecorder {
   public:
    bool TreeLevelGrown(int c, int levelsGrown) override {
      events.push_back("tree " + std::to_string(c) + " level " + std::to_string(levelsGrown));
      return c < 1;
    }
  };
  const std::vector<SurveyRecord> table = {
      MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(0, 1), MakeRecord(1, 1),
      MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(1, 2), MakeRecord(0, 2)};
  const AnswerLists lists = MakeAnswerLists(2);
  auto tables = std::make_unique<ClassifierTables>();
  const TreeTrainingSet set{table.data(), static_cast<int>(table.size()),
                            tables->recordWeights.data(), &lists};
  StopInSecondTree feedback;
  int totalTreeNodes = 0;
  ResetBoostedTrees(tables->boosting);
  TrainBoosting(table[0], tables->boosting, tables->classificationTree,
                tables->recordWeights.data(), set, totalTreeNodes, feedback);
  EXPECT_EQ(feedback.abortedAt, -1);
  ASSERT_GE(feedback.events.size(), 4u);
  EXPECT_EQ(feedback.events[0], "started");
  EXPECT_EQ(feedback.events[1], "iteration 0");
  EXPECT_EQ(feedback.events[2], "tree 0 level 1");
  EXPECT_EQ(feedback.events.back(), "tree 1 level 1");
  EXPECT_GT(tables->boosting.classifierWeights[0], 0.0);
  EXPECT_EQ(tables->boosting.classifierWeights[1], 0.0);
}

INSTANTIATE_TEST_SUITE_P(FastAndLiteral, BoostingTest,
                         ::testing::Values(&TrainBoosting, &reference::TrainBoosting),
                         [](const auto& info) { return info.index == 0 ? "Fast" : "Literal"; });

TEST(VoteBoostingTest, TiesGoToTheLargerClassAndTheVoteStopsAtTheFirstNonPositiveWeight) {
  AnswerLists lists = MakeAnswerLists(4);
  auto store = std::make_unique<BoostingStore>();
  store->boostedTrees[0] = ConstantTree(1);
  store->boostedTrees[1] = ConstantTree(2);
  store->boostedTrees[2] = ConstantTree(0);
  store->classifierWeights[0] = 1.5;
  store->classifierWeights[1] = 1.5;
  store->classifierWeights[2] = 0.0;
  store->classifierWeights[3] = 9.0;
  store->boostedTrees[3] = ConstantTree(0);
  const SurveyRecord record = MakeRecord(0, 1);
  EXPECT_EQ(VoteBoosting(*store, record, lists), 2);

  store->classifierWeights[2] = 4.0;
  EXPECT_EQ(VoteBoosting(*store, record, lists), 0);

  // Markers have no class: a tree ending on one gives its weight to nobody.
  store->boostedTrees[2] = ConstantTree(NO_SPLIT_ACCEPTED);
  EXPECT_EQ(VoteBoosting(*store, record, lists), 0);  // 9.0 for class 0 from tree 3

  EXPECT_EQ(VoteBoosting(*store, record, AnswerLists{}), NO_CLASS_VOTE);
}

}  // namespace
