// SPDX-License-Identifier: BSD-3-Clause
// The classifiers for tables of any origin (k nearest neighbours, the
// impurity tree, multi-class boosting) against plain references written
// for clarity, and on small tables whose answers are known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/multi_class_boosting.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/tests/random_survey.h"

namespace {

const ClassifierRow& RowOf(const std::string& word) {
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    if (word == row.batchWord) return row;
  }
  ADD_FAILURE() << "no row " << word;
  return AllSurveyClassifiers().front();
}

// The row's classifier with its parameters set, on the records given.
struct Trained {
  Trained(const std::string& word, const std::map<std::string, int>& values,
          const std::vector<SurveyRecord>& records, const AnswerLists& answerLists)
      : row(RowOf(word)), tables(std::make_unique<ClassifierTables>()) {
    for (ClassifierParameter& parameter : row.parameters) {
      if (const auto found = values.find(parameter.key); found != values.end()) {
        parameter.value = found->second;
      }
    }
    workspace.records = records.data();
    workspace.recordCount = static_cast<int>(records.size());
    workspace.answerLists = &answerLists;
    workspace.tables = tables.get();
    workspace.progress = &progress;
    workspace.feedback = &feedback;
    classifier = MakeClassifier(row, ClassifierVersion::Fast, workspace);
  }
  int Predict(const SurveyRecord& record) {
    return classifier->StartErrorRun(1)->Predict(record);
  }
  ClassifierRow row;
  SilentProgress progress;
  SilentFeedback feedback;
  std::unique_ptr<ClassifierTables> tables;
  ClassifierWorkspace workspace;
  std::unique_ptr<SurveyClassifier> classifier;
};

SurveyRecord Record(std::initializer_list<int> codes, int enabled = 1) {
  SurveyRecord record{};
  int j = 0;
  for (const int code : codes) record.code[j++] = static_cast<uint8_t>(code);
  record.enabled = static_cast<uint8_t>(enabled);
  return record;
}

// Questions 1..13 of bins "1. 0 to 1" .. "N. ..." on questions `binned`,
// plain words elsewhere; `answers` answers each.
AnswerLists BinnedCodebook(int answers, const std::vector<int>& binned) {
  AnswerLists lists;
  for (int j = 0; j < ATTRIBUTE_COUNT; ++j) {
    lists[j].push_back(ZERO_NOT_USED);
    const bool bins = std::find(binned.begin(), binned.end(), j) != binned.end();
    for (int c = 1; c <= answers; ++c) {
      lists[j].push_back(std::to_string(c) + ". " +
                         (bins ? std::to_string(c) + " to " + std::to_string(c + 1)
                               : "answer " + std::to_string(c)));
    }
  }
  return lists;
}

// k nearest neighbours as its definition reads: every distance, a stable
// order by distance with the later record first, the votes of the first k,
// the tie to the class met first.
int ReferenceNeighbours(const std::vector<SurveyRecord>& records, const AnswerLists& lists,
                        const SurveyRecord& query, int k) {
  const QuestionDistances distances = QuestionDistancesOf(lists);
  std::vector<std::pair<double, int>> order;
  for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
    if (records[i].enabled != 1) continue;
    double d = 0;
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      const int a = query.code[j];
      const int b = records[i].code[j];
      if (a == NA_CODE || b == NA_CODE) {
        d += 0.5;
      } else if (!distances.ordered[j]) {
        d += a == b ? 0 : 1;
      } else {
        d += std::min(1.0, std::abs(a - b) / static_cast<double>(distances.span[j]));
      }
    }
    order.emplace_back(d, i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (order.empty()) return -1;
  order.resize(std::min<size_t>(order.size(), static_cast<size_t>(k)));
  std::map<int, int> votes;
  for (const auto& [d, i] : order) ++votes[records[i].code[0]];
  int most = 0;
  for (const auto& [c, n] : votes) most = std::max(most, n);
  for (const auto& [d, i] : order) {
    if (votes[records[i].code[0]] == most) return records[i].code[0];
  }
  return -1;
}

TEST(NeighboursClassifierTest, OneNeighbourOnUnbinnedQuestionsChoosesTheOneNeighboursRecord) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(4);
    const std::vector<SurveyRecord> records = random.Records(lists, random.Between(0, 50), 0.3);
    Trained knn("knn", {{"k", 1}}, records, lists);
    for (const SurveyRecord& query : records) {
      const int i = reference::FindNearest(records.data(), static_cast<int>(records.size()),
                                           query, nullptr);
      EXPECT_EQ(knn.Predict(query), i < 0 ? -1 : records[i].code[0]) << "seed " << seed;
    }
  }
}

TEST(NeighboursClassifierTest, AgreesWithThePlainReferenceOnBinnedAndPlainQuestions) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    RandomSurvey random(seed + 1000);
    const AnswerLists lists = BinnedCodebook(random.Between(1, 6), {1, 2, 5, 9});
    const std::vector<SurveyRecord> records = random.Records(lists, random.Between(0, 60), 0.3);
    for (const int k : {1, 2, 3, 4, 7, 100}) {
      Trained knn("knn", {{"k", k}}, records, lists);
      for (const SurveyRecord& query : records) {
        EXPECT_EQ(knn.Predict(query), ReferenceNeighbours(records, lists, query, k))
            << "seed " << seed << " k " << k;
      }
    }
  }
}

TEST(NeighboursClassifierTest, BinsApartCountAndVotesTieToTheNearer) {
  const AnswerLists lists = BinnedCodebook(10, {1});
  // Question 1 binned: the query's code 4 is one bin from 3 and 5, two
  // from 6. Question 2 plain: 2 and 9 differ as much as 2 and 3.
  const std::vector<SurveyRecord> records = {
      Record({1, 3, 2}), Record({2, 6, 2}), Record({3, 5, 2}), Record({12, 9, 9}),
      Record({12, 9, 9}), Record({7, 4, 99}, 0)};
  const SurveyRecord query = Record({0, 4, 2});
  // k = 1: records 0 and 2 are equally near; the later one, class 3.
  EXPECT_EQ(Trained("knn", {{"k", 1}}, records, lists).Predict(query), 3);
  // k = 2: classes 1 and 3 one vote each; class 3's record came first.
  EXPECT_EQ(Trained("knn", {{"k", 2}}, records, lists).Predict(query), 3);
  // k = 5: two votes of class 12 beat one each of 1, 2 and 3.
  EXPECT_EQ(Trained("knn", {{"k", 5}}, records, lists).Predict(query), 12);
  // A held-out record never votes; nor is there anyone without records.
  EXPECT_EQ(Trained("knn", {{"k", 1}}, {records[5]}, lists).Predict(query), -1);
}

TEST(QuestionDistancesTest, OnlyQuestionsOfNumberBinsAreOrdered) {
  AnswerLists lists;
  lists[1] = {ZERO_NOT_USED, "1. 4.3 to 5.1", "2. 5.2", "3. (no value given)", "4. -1e-07 to 7"};
  lists[2] = {"0. Male", "1. Female"};
  lists[3] = {ZERO_NOT_USED, "1. 12"};  // one answer: nothing to order
  lists[4] = {"0. 1 to 2", "1. 3 to many"};
  const QuestionDistances distances = QuestionDistancesOf(lists);
  EXPECT_TRUE(distances.ordered[1]);
  EXPECT_EQ(distances.span[1], 3);
  EXPECT_FALSE(distances.ordered[2]);
  EXPECT_FALSE(distances.ordered[3]);
  EXPECT_FALSE(distances.ordered[4]);
  EXPECT_DOUBLE_EQ(AnswerDistance(distances, 1, 1, 3), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(AnswerDistance(distances, 1, 1, 200), 1.0);
  EXPECT_DOUBLE_EQ(AnswerDistance(distances, 1, NA_CODE, 3), 0.5);
  EXPECT_DOUBLE_EQ(AnswerDistance(distances, 2, 0, 1), 1.0);
}

// Twelve classes, each the code of question 3 (and question 1 noise): a
// deep enough tree and boosting learn every class, 10 and 11 included.
// Of equal classes every cut of question 3 lowers the impurity as much, so
// the lowest wins and the tree peels one class a level: depth 11.
std::vector<SurveyRecord> TwelveClasses() {
  std::vector<SurveyRecord> records;
  for (int r = 0; r < 96; ++r) {
    const int cls = r % 12;
    records.push_back(Record({cls, (r * 7) % 5 + 1, 1, cls + 1, r % 3 == 0 ? 99 : 2}));
  }
  return records;
}

int TrainingErrors(Trained& trained, const std::vector<SurveyRecord>& records) {
  int errors = 0;
  for (const SurveyRecord& record : records) {
    errors += trained.Predict(record) != record.code[0] ? 1 : 0;
  }
  return errors;
}

TEST(ImpurityTreeClassifierTest, KnownTables) {
  const AnswerLists lists = BinnedCodebook(12, {});
  const std::vector<SurveyRecord> twelve = TwelveClasses();
  Trained deep("cart", {{"depth", 11}, {"leaf", 1}}, twelve, lists);
  EXPECT_EQ(TrainingErrors(deep, twelve), 0);
  // Leaves of 60 of the 96 records leave the root alone, which answers the
  // class of most records, the smaller code on a tie: 0.
  Trained root("cart", {{"depth", 8}, {"leaf", 60}}, twelve, lists);
  EXPECT_EQ(root.Predict(twelve[5]), 0);
  // One class: that class, whatever the query.
  const std::vector<SurveyRecord> one = {Record({7, 1}), Record({7, 2}), Record({7, 99})};
  EXPECT_EQ(Trained("cart", {}, one, lists).Predict(Record({0, 5})), 7);
  // No training record: no class.
  EXPECT_EQ(Trained("cart", {}, {Record({1, 1}, 0)}, lists).Predict(Record({0, 1})), -1);
}

TEST(ImpurityTreeTest, SplitsWhereTheImpurityFallsMostAndMissingAnswersGoRight) {
  // Question 2 separates the classes perfectly (codes 1, 2 against 3 and
  // NA); question 1 only partly.
  const std::vector<SurveyRecord> records = {Record({0, 1, 1}), Record({0, 1, 2}),
                                             Record({1, 2, 3}), Record({1, 1, 99})};
  const std::vector<int> rows = {0, 1, 2, 3};
  const ImpurityTree tree = GrowImpurityTree(records.data(), rows, {1, 1, 1, 1}, {3, 1});
  ASSERT_EQ(tree.nodes.size(), 3u);
  EXPECT_EQ(tree.nodes[0].question, 2);
  EXPECT_EQ(tree.nodes[0].threshold, 3);
  EXPECT_EQ(tree.Predict(Record({0, 9, NA_CODE})), 1);
  // A leaf of at least three records leaves the root alone; the weights,
  // not the counts (two each), choose its class.
  const ImpurityTree root = GrowImpurityTree(records.data(), rows, {0.1, 0.1, 1, 1}, {3, 3});
  ASSERT_EQ(root.nodes.size(), 1u);
  EXPECT_EQ(root.nodes[0].prediction, 1);
}

TEST(MultiClassBoostingTest, VotesByTheMultiClassConstants) {
  // Two classes, question 1 right on three of four records: the first
  // round errs 1/4 and votes ln 3 + ln 1.
  const std::vector<SurveyRecord> records = {Record({0, 1}), Record({0, 1}), Record({1, 2}),
                                             Record({0, 2})};
  const MultiClassBoosting boosting =
      TrainMultiClassBoosting(records.data(), {0, 1, 2, 3}, {1, 1});
  ASSERT_FALSE(boosting.votes.empty());
  EXPECT_NEAR(boosting.votes[0], std::log(3.0), 1e-12);
  // Three classes that no question tells apart: the round that answers the
  // most frequent class errs 1/2, below the bound 2/3, and votes
  // ln 1 + ln 2.
  const std::vector<SurveyRecord> blind = {Record({4, 1}), Record({4, 1}), Record({5, 1}),
                                           Record({6, 1})};
  const MultiClassBoosting guess = TrainMultiClassBoosting(blind.data(), {0, 1, 2, 3}, {3, 2});
  ASSERT_EQ(guess.votes.size(), 1u);
  EXPECT_NEAR(guess.votes[0], std::log(2.0), 1e-12);
  EXPECT_EQ(guess.Predict(Record({0, 1})), 4);
}

TEST(MultiClassBoostingTest, KnownTables) {
  const AnswerLists lists = BinnedCodebook(12, {});
  const std::vector<SurveyRecord> twelve = TwelveClasses();
  Trained boosted("adaboost", {{"rounds", 60}, {"depth", 4}}, twelve, lists);
  EXPECT_EQ(TrainingErrors(boosted, twelve), 0);
  const std::vector<SurveyRecord> one = {Record({11, 1}), Record({11, 2})};
  EXPECT_EQ(Trained("adaboost", {}, one, lists).Predict(Record({0, 3})), 11);
  EXPECT_EQ(Trained("adaboost", {}, {}, lists).Predict(Record({0, 3})), -1);
}

TEST(OnRequestRowsTest, StandBesideTheWorkbenchsOwnRowsWhichKeepTheirPlaces) {
  const ClassifierTable& own = SurveyClassifiers();
  const ClassifierTable& all = AllSurveyClassifiers();
  ASSERT_GT(all.size(), own.size());
  for (size_t kind = 0; kind < all.size(); ++kind) {
    if (kind < own.size()) {
      EXPECT_STREQ(all[kind].batchWord, own[kind].batchWord);
      EXPECT_FALSE(all[kind].onRequest);
      EXPECT_TRUE(all[kind].parameters.empty());
    } else {
      EXPECT_TRUE(all[kind].onRequest) << all[kind].batchWord;
      EXPECT_EQ(all[kind].radioButtonId, 0);
    }
  }
}

// Training again only when the training set or a parameter changed.
TEST(OnRequestRowsTest, AParameterChangedTrainsAgain) {
  const AnswerLists lists = BinnedCodebook(12, {});
  const std::vector<SurveyRecord> twelve = TwelveClasses();
  Trained tree("cart", {{"depth", 11}, {"leaf", 1}}, twelve, lists);
  EXPECT_EQ(TrainingErrors(tree, twelve), 0);
  EXPECT_TRUE(tree.classifier->Ready());
  tree.row.parameters[0].value = 1;
  EXPECT_FALSE(tree.classifier->Ready());
  EXPECT_GT(TrainingErrors(tree, twelve), 0);
}

}  // namespace
