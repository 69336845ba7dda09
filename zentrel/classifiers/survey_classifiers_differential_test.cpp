// SPDX-License-Identifier: BSD-3-Clause
// Every classifier of the table, fast and literal, on the same generated
// surveys: the same Classify outcome, the same prediction for every record
// of both error runs, and the same model, bit for bit; and k nearest
// neighbours' two searches for several k.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/tests/random_survey.h"
#include "zentrel/tests/same_bits.h"

namespace {

// One classifier of a row on tables of its own.
struct Trained {
  // Fills the workspace first and calls the factory last, as the classifier works through that
  // workspace. The records, answer lists and parameters are held by pointer and must outlive this
  // object, which must also stay where it was built: its workspace points at its own progress and
  // feedback.
  Trained(ClassifierRow::Factory factory, const std::vector<SurveyRecord>& records,
          const AnswerLists& answerLists, const ClassifierParameters* parameters = nullptr)
      : tables(std::make_unique<ClassifierTables>()) {
    workspace.parameters = parameters;
    workspace.records = records.data();
    workspace.recordCount = static_cast<int>(records.size());
    workspace.answerLists = &answerLists;
    workspace.tables = tables.get();
    workspace.progress = &progress;
    workspace.feedback = &feedback;
    classifier = factory(workspace);
    // The tree table and the node count live outside the classifier, and neither test calls
    // ResetIfStale, so both sides are brought to the same starting state here.
    ResetTree(tables->classificationTree, workspace.totalTreeNodes);
  }
  // Members are destroyed in reverse order, so the classifier goes before the workspace, tables,
  // feedback and progress it uses.
  SilentProgress progress;
  SilentFeedback feedback;
  std::unique_ptr<ClassifierTables> tables;
  ClassifierWorkspace workspace;
  std::unique_ptr<SurveyClassifier> classifier;
};

void ExpectSameModels(const TrainedModel& literal, const TrainedModel& fast,
                      const std::string& context) {
  // A failed ASSERT leaves only this function, not the calling test; it keeps the loop from
  // indexing past the shorter list of trees.
  ASSERT_EQ(literal.trees.size(), fast.trees.size()) << context;
  for (size_t t = 0; t < literal.trees.size(); ++t) {
    EXPECT_TRUE(SameTree(*literal.trees[t], *fast.trees[t])) << context << " tree " << t;
    // Weights are compared without a tolerance, so a fast version has to reach the same rounding
    // as the literal one.
    EXPECT_TRUE(SameBits(literal.treeWeights[t], fast.treeWeights[t])) << context << " tree " << t;
  }
  EXPECT_EQ(literal.neighbour, fast.neighbour) << context;
}

// Looks the row up by its batch word, not its position. The first row is only a fallback that
// keeps the reference valid; the caller's ASSERT on the word catches it.
const ClassifierRow& NeighboursRow() {
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    if (std::string(row.batchWord) == "knn") return row;
  }
  return AllSurveyClassifiers().front();
}

TEST(SurveyClassifiersDifferentialTest, FastAndLiteralVersionsOfEveryRowAgree) {
  // The tree's Classify writes the node dump into the working folder.
  WorkingFolder inFolder(MakeTempDir("classifier_table"));
  const ClassifierTable& table = SurveyClassifiers();
  for (size_t kind = 0; kind < table.size(); ++kind) {
    for (uint32_t seed = 1; seed <= 25; ++seed) {
      // The kind is far below 7919, so each pair of seed and kind gets its own repeatable survey:
      // seed 2 with kind 3 gives 15841.
      RandomSurvey random(seed * 7919 + static_cast<uint32_t>(kind));
      const AnswerLists answerLists = random.Codebook(5);
      const std::vector<SurveyRecord> records =
          random.Records(answerLists, random.Between(0, 60), 0.3);
      const std::string context =
          std::string(table[kind].batchWord) + " seed " + std::to_string(seed);
      Trained literal(table[kind].literal, records, answerLists);
      Trained fast(table[kind].fast, records, answerLists);
      // A survey may have no records, where size() - 1 would wrap round; a blank record is then
      // the query.
      const SurveyRecord query =
          records.empty() ? SurveyRecord{} : records[random.Between(0, records.size() - 1)];

      // Error runs first or Classify first: both orders train the models.
      const bool classifyFirst = random.Chance(0.5);
      // When this is skipped, Classify is not called at all in the round, and the tree is grown by
      // the first Predict instead.
      if (classifyFirst) {
        const ClassifyOutcome a = literal.classifier->Classify(query);
        const ClassifyOutcome b = fast.classifier->Classify(query);
        EXPECT_EQ(a.report, b.report) << context;
        EXPECT_EQ(a.markedRow, b.markedRow) << context;
      }
      for (const uint8_t wanted : {uint8_t{1}, uint8_t{0}}) {
        const auto literalRun = literal.classifier->StartErrorRun(wanted);
        const auto fastRun = fast.classifier->StartErrorRun(wanted);
        for (size_t r = 0; r < records.size(); ++r) {
          // A run is given only the records whose enabled flag equals the value it was started
          // with.
          if (records[r].enabled != wanted) continue;
          EXPECT_EQ(literalRun->Predict(records[r]), fastRun->Predict(records[r]))
              << context << " record " << r;
        }
        // Read after the loop, because the tree's run collects its markers while it predicts.
        EXPECT_EQ(literalRun->TextBeforeReport(), fastRun->TextBeforeReport()) << context;
      }
      // Without records and without Classify the tree is never grown; both sides must then agree
      // on not being ready and on an empty model.
      EXPECT_EQ(literal.classifier->Ready(), fast.classifier->Ready()) << context;
      EXPECT_EQ(literal.workspace.totalTreeNodes, fast.workspace.totalTreeNodes) << context;
      ExpectSameModels(literal.classifier->Model(), fast.classifier->Model(), context);
    }
  }
}

// k nearest neighbours: the fast search against the plain one on surveys
// some of whose questions hold binned numbers, for several k.
TEST(NeighboursDifferentialTest, TheFastSearchGivesThePlainOnesAnswers) {
  const ClassifierRow& row = NeighboursRow();
  ASSERT_EQ(std::string(row.batchWord), "knn");
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RandomSurvey random(seed * 104729);
    AnswerLists answerLists = random.Codebook(7);
    // Binned numbers in some questions, which are compared by how far apart.
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      if (!random.Chance(0.4)) continue;
      for (size_t c = 0; c < answerLists[j].size(); ++c) {
        // The placeholder stays, so that a list's position still equals its code.
        if (answerLists[j][c] == ZERO_NOT_USED) continue;
        // Code 3 becomes "3. 30 to 39": the leading number is the code, and neighbouring codes
        // hold adjoining ranges.
        answerLists[j][c] = std::to_string(c) + ". " + std::to_string(c * 10) + " to " +
                            std::to_string(c * 10 + 9);
      }
    }
    const std::vector<SurveyRecord> records =
        random.Records(answerLists, random.Between(0, 80), 0.3);
    // The largest k can exceed the number of records in a survey, which has at most 80.
    for (const int k : {1, 2, 3, 4, 7, 50}) {
      // Declared before both Trained objects, which keep its address, and so destroyed after them.
      const ClassifierParameters parameters = {{"k", k, 1, 1000, ""}};
      const std::string context = "seed " + std::to_string(seed) + " k=" + std::to_string(k);
      Trained plain(row.literal, records, answerLists, &parameters);
      Trained fast(row.fast, records, answerLists, &parameters);
      // Drawn anew for each k, from the same random sequence.
      const SurveyRecord query =
          records.empty() ? SurveyRecord{} : records[random.Between(0, records.size() - 1)];
      EXPECT_EQ(plain.classifier->Classify(query).report, fast.classifier->Classify(query).report)
          << context;
      for (const uint8_t wanted : {uint8_t{1}, uint8_t{0}}) {
        const auto plainRun = plain.classifier->StartErrorRun(wanted);
        const auto fastRun = fast.classifier->StartErrorRun(wanted);
        for (const SurveyRecord& record : records) {
          if (record.enabled != wanted) continue;
          EXPECT_EQ(plainRun->Predict(record), fastRun->Predict(record)) << context;
        }
      }
    }
  }
}

}  // namespace
