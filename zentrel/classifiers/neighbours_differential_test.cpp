// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours: the fast version against the plain one on generated
// surveys, some of whose questions hold binned numbers, for several k: the
// same prediction for every record of both error runs and the same report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/tests/random_survey.h"

namespace {

// Builds a plain and a fast classifier on the same random survey and compares what they answer, so
// neither needs known results. The lookup supplies the row holding both factories, and Trained
// gives each classifier a workspace and tables of its own. The first row is returned when no knn
// row exists, which the test's opening assertion turns into a failure.
const ClassifierRow& NeighboursRow() {
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    if (std::string(row.batchWord) == "knn") return row;
  }
  return AllSurveyClassifiers().front();
}

// The workspace holds plain pointers to the records, answer lists and parameters, which must
// outlive this object, and to its own progress and feedback, so a copied or moved one would still
// point into the old.
struct Trained {
  Trained(ClassifierRow::Factory factory, const std::vector<SurveyRecord>& records,
          const AnswerLists& answerLists, const ClassifierParameters& parameters)
      : tables(std::make_unique<ClassifierTables>()) {
    workspace.records = records.data();
    workspace.recordCount = static_cast<int>(records.size());
    workspace.answerLists = &answerLists;
    workspace.tables = tables.get();
    workspace.progress = &progress;
    workspace.feedback = &feedback;
    workspace.parameters = &parameters;
    classifier = factory(workspace);
  }
  SilentProgress progress;
  SilentFeedback feedback;
  std::unique_ptr<ClassifierTables> tables;
  ClassifierWorkspace workspace;
  // Declared last, so it is destroyed before the workspace and tables it was made with.
  std::unique_ptr<SurveyClassifier> classifier;
};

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
        if (answerLists[j][c] == ZERO_NOT_USED) continue;
        // Answer 3 becomes "3. 30 to 39"; the leading number stays equal to the answer's code.
        answerLists[j][c] = std::to_string(c) + ". " + std::to_string(c * 10) + " to " +
                            std::to_string(c * 10 + 9);
      }
    }
    const std::vector<SurveyRecord> records =
        random.Records(answerLists, random.Between(0, 80), 0.3);
    // The largest k can exceed the number of training records, in which case all of them vote.
    for (const int k : {1, 2, 3, 4, 7, 50}) {
      const ClassifierParameters parameters = {{"k", k, 1, 1000, ""}};
      const std::string context = "seed " + std::to_string(seed) + " k=" + std::to_string(k);
      Trained plain(row.literal, records, answerLists, parameters);
      Trained fast(row.fast, records, answerLists, parameters);
      // An empty survey is possible, and size() - 1 would then wrap round to a huge index, so a
      // blank record is asked instead.
      const SurveyRecord query =
          records.empty() ? SurveyRecord{} : records[random.Between(0, records.size() - 1)];
      EXPECT_EQ(plain.classifier->Classify(query).report, fast.classifier->Classify(query).report)
          << context;
      // Run 1 asks the training records themselves, each at distance to its own pattern; run 0
      // asks the records held out of training.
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
