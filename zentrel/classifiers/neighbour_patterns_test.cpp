// SPDX-License-Identifier: BSD-3-Clause
// k nearest neighbours by answer pattern against the plain search that
// sorts every record, for k from 1 to 50, on tables chosen to tie: many
// records of few patterns at equal distances, missing answers, binned
// questions, one class, twelve classes, and answers that never repeat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/tests/random_survey.h"

namespace {

const ClassifierRow& NeighboursRow() {
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    if (std::string(row.batchWord) == "knn") return row;
  }
  ADD_FAILURE() << "no knn row";
  return AllSurveyClassifiers().front();
}

// A bar whose user asked to stop before the run began.
class StoppedProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
  bool StopRequested() override { return true; }
};

struct Neighbours {
  Neighbours(ClassifierRow::Factory factory, const std::vector<SurveyRecord>& records,
             const AnswerLists& answerLists, int k, ProgressBar* bar = nullptr)
      : tables(std::make_unique<ClassifierTables>()), parameters{{"k", k, 1, 1000, ""}} {
    workspace.parameters = &parameters;
    workspace.records = records.data();
    workspace.recordCount = static_cast<int>(records.size());
    workspace.answerLists = &answerLists;
    workspace.tables = tables.get();
    workspace.progress = bar != nullptr ? bar : &progress;
    workspace.feedback = &feedback;
    classifier = factory(workspace);
  }
  SilentProgress progress;
  SilentFeedback feedback;
  std::unique_ptr<ClassifierTables> tables;
  ClassifierParameters parameters;
  ClassifierWorkspace workspace;
  std::unique_ptr<SurveyClassifier> classifier;
};

struct Table {
  const char* name;
  AnswerLists answerLists;
  std::vector<SurveyRecord> records;
};

// Every question of bins "c. 10c to 10c+9", so that distances are sixths
// and the like, and sums of them tie or miss by a rounding.
AnswerLists Binned(int answers) {
  AnswerLists lists;
  for (int j = 0; j < ATTRIBUTE_COUNT; ++j) {
    for (int c = 0; c < answers; ++c) {
      lists[j].push_back(std::to_string(c) + ". " + std::to_string(10 * c) + " to " +
                         std::to_string(10 * c + 9));
    }
  }
  return lists;
}

std::vector<Table> TiedTables() {
  std::vector<Table> tables;
  RandomSurvey random(20270104);
  {
    // 300 records of few patterns: whole groups at the cut distance.
    AnswerLists lists = random.Codebook(2);
    std::vector<SurveyRecord> records = random.Records(lists, 300, 0.3);
    for (SurveyRecord& record : records) {
      for (int j = 4; j < ATTRIBUTE_COUNT; ++j) record.code[j] = 1;
      record.code[0] = static_cast<uint8_t>(random.Between(0, 2));
    }
    tables.push_back({"repeated patterns", lists, records});
  }
  {
    AnswerLists lists = random.Codebook(3);
    std::vector<SurveyRecord> records = random.Records(lists, 200, 0.3);
    for (SurveyRecord& record : records) {
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        if (random.Chance(0.5)) record.code[j] = NA_CODE;
      }
    }
    tables.push_back({"missing answers", lists, records});
  }
  {
    const AnswerLists lists = Binned(7);
    std::vector<SurveyRecord> records = random.Records(lists, 200, 0.3);
    tables.push_back({"binned questions", lists, records});
  }
  {
    AnswerLists lists = random.Codebook(3);
    std::vector<SurveyRecord> records = random.Records(lists, 150, 0.3);
    for (SurveyRecord& record : records) record.code[0] = 4;
    tables.push_back({"one class", lists, records});
  }
  {
    AnswerLists lists = Binned(4);
    std::vector<SurveyRecord> records = random.Records(lists, 240, 0.3);
    for (size_t r = 0; r < records.size(); ++r) records[r].code[0] = static_cast<uint8_t>(r % 12);
    tables.push_back({"twelve classes", lists, records});
  }
  {
    // No two records answer alike: a pattern per record.
    AnswerLists lists = random.Codebook(4);
    std::vector<SurveyRecord> records(200);
    for (size_t r = 0; r < records.size(); ++r) {
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        records[r].code[j] = static_cast<uint8_t>(random.Between(0, 98));
      }
      records[r].code[1] = static_cast<uint8_t>(r);
      records[r].code[0] = static_cast<uint8_t>(random.Between(0, 3));
      records[r].enabled = random.Chance(0.3) ? 0 : 1;
    }
    tables.push_back({"random answers", lists, records});
  }
  return tables;
}

TEST(NeighbourPatternsTest, GivesThePlainSearchsClassForEveryKUpToFifty) {
  const ClassifierRow& row = NeighboursRow();
  for (const Table& table : TiedTables()) {
    for (int k = 1; k <= 50; ++k) {
      const std::string context = std::string(table.name) + " k=" + std::to_string(k);
      Neighbours plain(row.literal, table.records, table.answerLists, k);
      Neighbours fast(row.fast, table.records, table.answerLists, k);
      const SurveyRecord& query = table.records[static_cast<size_t>(k) % table.records.size()];
      EXPECT_EQ(plain.classifier->Classify(query).report, fast.classifier->Classify(query).report)
          << context;
      for (const uint8_t wanted : {uint8_t{1}, uint8_t{0}}) {
        const auto plainRun = plain.classifier->StartErrorRun(wanted);
        const auto fastRun = fast.classifier->StartErrorRun(wanted);
        for (size_t r = 0; r < table.records.size(); ++r) {
          const SurveyRecord& record = table.records[r];
          if (record.enabled != wanted) continue;
          ASSERT_EQ(plainRun->Predict(record), fastRun->Predict(record))
              << context << " record " << r;
        }
        // A record the run was not started for is answered all the same.
        const SurveyRecord& other =
            table.records[(static_cast<size_t>(k) * 7) % table.records.size()];
        EXPECT_EQ(plainRun->Predict(other), fastRun->Predict(other)) << context;
      }
    }
  }
}

// A run stopped before it began has answered no pattern; asked anyway, it
// answers each record as it comes.
TEST(NeighbourPatternsTest, AStoppedRunStillAnswersEachRecordItIsAsked) {
  const ClassifierRow& row = NeighboursRow();
  const Table table = TiedTables().front();
  StoppedProgress stopped;
  Neighbours plain(row.literal, table.records, table.answerLists, 9);
  Neighbours fast(row.fast, table.records, table.answerLists, 9, &stopped);
  const auto plainRun = plain.classifier->StartErrorRun(0);
  const auto fastRun = fast.classifier->StartErrorRun(0);
  for (const SurveyRecord& record : table.records) {
    if (record.enabled != 0) continue;
    EXPECT_EQ(plainRun->Predict(record), fastRun->Predict(record));
  }
}

}  // namespace
