// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classification_tree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "zentrel/classifiers/classification_tree_reference.h"
#include "zentrel/classifiers/node_dump.h"

namespace {

// Answer lists of `count` answers coded from 1 (a "zeroNotUsed" at 0) for
// every question, and `classes` answers coded from 0 for the class.
AnswerLists MakeAnswerLists(int classes, int count) {
  AnswerLists lists;
  for (int c = 0; c < classes; ++c) lists[0].push_back(std::to_string(c) + ". class");
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    lists[v].push_back(ZERO_NOT_USED);
    for (int c = 1; c <= count; ++c) lists[v].push_back(std::to_string(c) + ". answer");
  }
  return lists;
}

// A record of class `classCode` with code 1 in every question but those given.
SurveyRecord MakeRecord(uint8_t classCode, std::initializer_list<std::pair<int, uint8_t>> codes,
                        uint8_t enabled = 1) {
  SurveyRecord record{};
  record.code[0] = classCode;
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) record.code[v] = 1;
  for (const auto& [v, code] : codes) record.code[v] = code;
  record.enabled = enabled;
  return record;
}

using GrowFunction = void (*)(TreeTable&, int, const TreeTrainingSet&, int&);

// Every case runs on the fast growth and on the literal search.
class ClassificationTreeTest : public ::testing::TestWithParam<GrowFunction> {
 protected:
  void Grow(const std::vector<SurveyRecord>& table, const AnswerLists& lists) {
    records = table;
    answerLists = lists;
    weights.assign(records.size() + 1, 1.0);
    ResetTree(tree, totalTreeNodes);
    TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                        &answerLists};
    GetParam()(tree, 0, set, totalTreeNodes);
  }

  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
  std::vector<double> weights;
  TreeTable tree{};
  int totalTreeNodes = -1;
};

TEST_P(ClassificationTreeTest, NoEnabledRecordWritesTwoUnsplitChildren) {
  Grow({MakeRecord(1, {}, 0), MakeRecord(2, {}, 0)}, MakeAnswerLists(3, 2));
  EXPECT_EQ(totalTreeNodes, 2);
  EXPECT_EQ(tree[1].res, NO_SPLIT_ACCEPTED);
  EXPECT_EQ(tree[2].res, NO_SPLIT_ACCEPTED);
  EXPECT_EQ(tree[1].error, 1.0);
  EXPECT_EQ(tree[2].error, 1.0);
  EXPECT_EQ(tree[0].res, EMPTY_NODE);
  EXPECT_EQ(tree[0].error, -1.0);
  EXPECT_EQ(tree[3].res, EMPTY_NODE);
  const int leaf = WalkTree(tree, records[0]);
  EXPECT_TRUE(leaf == 1 || leaf == 2);
  EXPECT_EQ(tree[leaf].res, NO_SPLIT_ACCEPTED);
}

TEST_P(ClassificationTreeTest, PureTrainingSetStopsAtTheFirstEmptySplit) {
  Grow({MakeRecord(2, {}), MakeRecord(2, {{3, 2}}), MakeRecord(2, {{5, 2}})},
       MakeAnswerLists(4, 2));
  EXPECT_EQ(totalTreeNodes, 2);
  // The first candidate (question 1 at point 1) leaves the left side empty.
  EXPECT_EQ(tree[0].splitVar, 1);
  EXPECT_EQ(tree[0].splitPoint, 1);
  EXPECT_EQ(tree[1].res, 3);  // no weight on the left: the last class
  EXPECT_EQ(tree[2].res, 2);
  EXPECT_EQ(tree[1].error, 0.0);
  EXPECT_EQ(WalkTree(tree, records[1]), 2);
}

TEST_P(ClassificationTreeTest, SplitsWhereTheErrorFallsAndSendsNaRight) {
  // Question 4 tells the classes apart: code 1 is class 0, code 2 class 1.
  Grow({MakeRecord(0, {{4, 1}}), MakeRecord(0, {{4, 1}}), MakeRecord(1, {{4, 2}}),
        MakeRecord(1, {{4, 2}})},
       MakeAnswerLists(2, 3));
  EXPECT_EQ(tree[0].splitVar, 4);
  EXPECT_EQ(tree[0].splitPoint, 2);
  EXPECT_EQ(tree[1].res, 0);
  EXPECT_EQ(tree[2].res, 1);
  EXPECT_EQ(tree[1].error, 0.0);
  EXPECT_EQ(totalTreeNodes, 2);
  EXPECT_EQ(WalkTree(tree, MakeRecord(0, {{4, NA_CODE}})), 2);
  EXPECT_EQ(WalkTree(tree, MakeRecord(0, {{4, 1}})), 1);
}

TEST_P(ClassificationTreeTest, EqualErrorsKeepTheSmallerQuestionAndEqualSumsTheLargerClass) {
  // Questions 2 and 6 split the same way; class sums on the mixed side tie.
  Grow({MakeRecord(0, {{2, 2}, {6, 2}}), MakeRecord(1, {{2, 2}, {6, 2}}),
        MakeRecord(1, {{2, 1}, {6, 1}}), MakeRecord(1, {{2, 1}, {6, 1}}),
        MakeRecord(1, {{2, 1}, {6, 1}})},
       MakeAnswerLists(2, 2));
  EXPECT_EQ(tree[0].splitVar, 1);  // no split beats the majority: the first empty one
  Grow({MakeRecord(0, {{2, 2}, {6, 2}}), MakeRecord(0, {{2, 2}, {6, 2}}),
        MakeRecord(1, {{2, 1}, {6, 1}}), MakeRecord(0, {{2, 1}, {6, 1}}),
        MakeRecord(1, {{2, 1}, {6, 1}}), MakeRecord(1, {{2, 1}, {6, 1}})},
       MakeAnswerLists(2, 2));
  EXPECT_EQ(tree[0].splitVar, 2);
  EXPECT_EQ(tree[0].splitPoint, 2);
  EXPECT_EQ(tree[2].res, 0);
  EXPECT_EQ(tree[1].res, 1);
}

TEST_P(ClassificationTreeTest, TiedClassSumsGiveTheLargerCode) {
  // One record of class 0 and one of class 2 with nothing to split them.
  Grow({MakeRecord(0, {}), MakeRecord(2, {})}, MakeAnswerLists(4, 2));
  EXPECT_EQ(tree[2].res, 2);
}

TEST_P(ClassificationTreeTest, ChildErrorOfAQuarterIsNotSplitFurther) {
  // The right side holds three of class 1 and one of class 0: error 0.25.
  Grow({MakeRecord(0, {{3, 1}}), MakeRecord(0, {{3, 1}}), MakeRecord(0, {{3, 1}}),
        MakeRecord(0, {{3, 1}}), MakeRecord(0, {{3, 2}, {7, 2}}), MakeRecord(1, {{3, 2}}),
        MakeRecord(1, {{3, 2}}), MakeRecord(1, {{3, 2}})},
       MakeAnswerLists(2, 2));
  EXPECT_EQ(tree[0].splitVar, 3);
  EXPECT_EQ(tree[2].res, 1);
  EXPECT_EQ(totalTreeNodes, 2);
  EXPECT_EQ(tree[5].res, EMPTY_NODE);
}

TEST_P(ClassificationTreeTest, LeftChildErrorOfAQuarterIsNotSplitFurther) {
  // Question 3 splits 3 + 1 on the left (error 0.25) from 2 + 1 on the
  // right (error 1/3); question 7 splits as well but comes later.
  Grow({MakeRecord(0, {{3, 1}}), MakeRecord(0, {{3, 1}}), MakeRecord(0, {{3, 1}}),
        MakeRecord(1, {{3, 1}, {7, 2}}), MakeRecord(1, {{3, 2}}), MakeRecord(1, {{3, 2}}),
        MakeRecord(0, {{3, 2}})},
       MakeAnswerLists(2, 2));
  EXPECT_EQ(tree[0].splitVar, 3);
  EXPECT_EQ(tree[0].splitPoint, 2);
  EXPECT_EQ(tree[1].res, 0);
  EXPECT_EQ(tree[1].error, 0.2857142857142857);
  EXPECT_EQ(tree[3].res, EMPTY_NODE);
  EXPECT_EQ(tree[4].res, EMPTY_NODE);
  // The right child is grown: a chain of empty splits down to node 254.
  EXPECT_EQ(tree[2].res, 1);
  EXPECT_EQ(tree[6].res, 1);
  EXPECT_EQ(tree[6].error, 0.33333333333333337);
  EXPECT_EQ(totalTreeNodes, 14);
}

TEST_P(ClassificationTreeTest, BoundsOfEveryAncestorLimitTheQuestionsSearched) {
  // Question 1 splits at the root and question 2 at node 2, leaving
  // node 6 with one code of each in range: its search must skip both, so
  // its first candidate, and its choice, is question 3 at point 1.
  const SurveyRecord lowQ1 = MakeRecord(0, {});
  const SurveyRecord highQ1LowQ2 = MakeRecord(1, {{1, 2}});
  std::vector<SurveyRecord> table(4, lowQ1);
  table.insert(table.end(), 3, highQ1LowQ2);
  table.push_back(MakeRecord(0, {{1, 2}, {2, 2}}));
  table.push_back(MakeRecord(0, {{1, 2}, {2, 2}}));
  table.push_back(MakeRecord(1, {{1, 2}, {2, 2}}));
  Grow(table, MakeAnswerLists(2, 2));
  EXPECT_EQ(tree[0].splitVar, 1);
  EXPECT_EQ(tree[0].splitPoint, 2);
  EXPECT_EQ(tree[1].error, 0.19999999999999996);
  EXPECT_EQ(tree[2].splitVar, 2);
  EXPECT_EQ(tree[2].splitPoint, 2);
  EXPECT_EQ(tree[5].res, 1);
  EXPECT_EQ(tree[6].res, 0);
  EXPECT_EQ(tree[6].error, 0.16666666666666663);
  EXPECT_EQ(tree[6].splitVar, 3);
  EXPECT_EQ(tree[6].splitPoint, 1);
  EXPECT_EQ(tree[13].res, 1);  // the empty left side: the last class
  EXPECT_EQ(tree[14].res, 0);
  EXPECT_EQ(tree[14].error, 0.33333333333333337);
  EXPECT_EQ(totalTreeNodes, 14);
}

TEST_P(ClassificationTreeTest, InseparableRecordsGrowAChainOfRightChildrenToTheLimit) {
  Grow({MakeRecord(0, {}), MakeRecord(1, {})}, MakeAnswerLists(2, 2));
  // Nodes 0, 2, 6, 14, 30, 62 and 126 are searched; 254 would overflow.
  EXPECT_EQ(totalTreeNodes, 14);
  for (int t : {2, 6, 14, 30, 62, 126, 254}) EXPECT_EQ(tree[t].res, 1) << t;
  for (int t : {1, 5, 13, 29, 61, 125, 253}) EXPECT_EQ(tree[t].res, 1) << t;
  EXPECT_EQ(tree[509 / 2].error, 0.5);
  EXPECT_EQ(WalkTree(tree, records[0]), 254);
}

TEST_P(ClassificationTreeTest, NodeDumpListsAllNodesInTheirFormat) {
  Grow({MakeRecord(0, {{4, 1}}), MakeRecord(1, {{4, 2}})}, MakeAnswerLists(2, 2));
  const std::string dump = NodeDumpText(tree);
  EXPECT_EQ(dump.substr(0, dump.find('\n', dump.find('\n', dump.find('\n') + 1) + 1) + 1),
            "[  0]=33, split var =  4, split point =  2 error = -1\n"
            "[  1]= 0, split var =  0, split point =  0 error = 0\n"
            "[  2]= 1, split var =  0, split point =  0 error = 0\n");
  EXPECT_NE(dump.find("[399]=33, split var =  0, split point =  0 error = -1\n"),
            std::string::npos);
  size_t lines = 0;
  for (const char c : dump) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 400u);
}

TEST_P(ClassificationTreeTest, ClassCodesBeyondTheSumsCountInNoSum) {
  // Twelve class answers, records of class 11 and of missing class: growth
  // only labels with classes 0 to 9 and never reads past its sums.
  Grow({MakeRecord(11, {{4, 1}}), MakeRecord(NA_CODE, {{4, 1}}), MakeRecord(3, {{4, 2}}),
        MakeRecord(3, {{4, 2}})},
       MakeAnswerLists(12, 2));
  // Splitting off the uncountable records gains nothing over the empty split.
  EXPECT_EQ(tree[0].splitVar, 1);
  EXPECT_EQ(tree[1].res, 9);  // no weight on the left: the last summed class
  EXPECT_EQ(tree[2].res, 3);
  EXPECT_EQ(tree[1].error, 0.5);
}

INSTANTIATE_TEST_SUITE_P(FastAndLiteral, ClassificationTreeTest,
                         ::testing::Values(&GrowTree, &reference::GrowTree),
                         [](const auto& info) { return info.index == 0 ? "Fast" : "Literal"; });

TEST(ClassCountTest, IsTheClassListLengthUpToTheSums) {
  AnswerLists lists;
  EXPECT_EQ(ClassCount(lists), 0);
  lists[0].assign(9, "x");
  EXPECT_EQ(ClassCount(lists), 9);
  lists[0].assign(14, "x");
  EXPECT_EQ(ClassCount(lists), CLASS_SUM_COUNT);
}

}  // namespace

// Told after each level; stops growth once `stopAfter` levels are written.
class LevelRecorder final : public TreeGrowthWatch {
 public:
  explicit LevelRecorder(int stopAfter) : stopAfter(stopAfter) {}
  bool LevelGrown(int levelsGrown) override {
    levels.push_back(levelsGrown);
    return levelsGrown < stopAfter;
  }
  const int stopAfter;
  std::vector<int> levels;
};

// The watch hears of every level in turn, changes nothing of the tree while
// it lets growth go on, and stops it where it asks: the nodes of deeper
// levels stay empty.
TEST(TreeGrowthWatchTest, HearsEveryLevelAndStopsGrowthWhereItAsks) {
  const AnswerLists lists = MakeAnswerLists(9, 5);
  std::vector<SurveyRecord> records;
  uint32_t state = 7;
  for (int i = 0; i < 1200; ++i) {
    state = state * 1103515245u + 12345u;
    SurveyRecord record = MakeRecord(static_cast<uint8_t>(state >> 16 & 7), {});
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      state = state * 1103515245u + 12345u;
      record.code[v] = static_cast<uint8_t>(1 + (state >> 16) % 5);
    }
    records.push_back(record);
  }
  const std::vector<double> weights(records.size(), 1.0);
  TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(), &lists};
  TreeTable unwatched{};
  int unwatchedNodes = 0;
  ResetTree(unwatched, unwatchedNodes);
  GrowTree(unwatched, 0, set, unwatchedNodes);

  LevelRecorder all(TREE_LEVELS + 1);
  set.watch = &all;
  TreeTable watched{};
  int watchedNodes = 0;
  ResetTree(watched, watchedNodes);
  GrowTree(watched, 0, set, watchedNodes);
  EXPECT_EQ(all.levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(watchedNodes, unwatchedNodes);
  for (int t = 0; t < MAX_DATA_TREE; ++t) EXPECT_EQ(watched[t].res, unwatched[t].res) << t;

  LevelRecorder two(2);
  set.watch = &two;
  ResetTree(watched, watchedNodes);
  GrowTree(watched, 0, set, watchedNodes);
  EXPECT_EQ(two.levels, (std::vector<int>{1, 2}));
  // Two levels of searches write the nodes down to the third level, 3 .. 6.
  EXPECT_EQ(watchedNodes, 6);
  for (int t = 0; t < MAX_DATA_TREE; ++t) {
    EXPECT_EQ(watched[t].res, t <= 6 ? unwatched[t].res : EMPTY_NODE) << t;
  }
}
