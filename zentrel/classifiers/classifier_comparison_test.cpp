// SPDX-License-Identifier: BSD-3-Clause
// The comparison told to a watcher: the rows of the silent one, progress
// to its end, and a stop asked for from inside the run.
#include "zentrel/classifiers/classifier_comparison.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"

namespace {

// Runs CompareClassifiers on one survey without a watcher for reference rows, then with a watcher
// that lets it finish, then with watchers that stop it at chosen points. The survey is loaded once
// and passed unchanged to each run, so the rows can be compared exactly. The watcher takes
// progress landing on a multiple of PROGRESS_UNITS_PER_TRAINING as a finished classifier, and its
// count of these decides when it asks for a stop.
struct Survey {
  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
};

// The sample survey, every third record held out for the test.
Survey SampleSurvey() {
  Survey survey;
  const auto table = std::make_unique<RecordTable>();
  const int count =
      ReadDataFile(SAMPLE_SURVEY_DIR "/data.txt", table->slots, MAX_RECORDS).recordCount;
  survey.records.assign(table->slots, table->slots + count);
  // Records 0, 3, 6 and so on get 0 (test), the others 1 (training); the bool converts to just the
  // two values the comparison counts.
  for (size_t r = 0; r < survey.records.size(); ++r) survey.records[r].enabled = r % 3 != 0;
  Codebook codebook;
  ReadCodebook(codebook, SAMPLE_SURVEY_DIR "/info.txt");
  survey.answerLists = codebook.answerLists;
  return survey;
}

// Asks to stop once `stopAfter` classifiers are done (never when -1).
class Watcher final : public CrossValidationWatcher {
 public:
  explicit Watcher(int stopAfter) : stopAfter(stopAfter) {}
  void Progress(int done, int total) override {
    // Progress must grow strictly, which also keeps a multiple from being counted twice in
    // `steps`.
    EXPECT_GT(done, this->done);
    EXPECT_LE(done, total);
    this->done = done;
    this->total = total;
    if (done % PROGRESS_UNITS_PER_TRAINING == 0) ++steps;
  }
  // With stopAfter 0 this holds from the first call, before any progress; -1 never matches, as
  // steps starts at 0 and only grows.
  bool StopRequested() override { return steps == stopAfter; }
  int stopAfter;
  int steps = 0;
  int done = 0;
  int total = 0;
};

TEST(ClassifierComparisonTest, WatchedRunGivesTheSilentRowsAndStopsWhenAsked) {
  const Survey survey = SampleSurvey();
  ASSERT_FALSE(survey.records.empty());
  const auto count = static_cast<int>(survey.records.size());
  const std::vector<ComparisonRow> silent =
      CompareClassifiers(SurveyClassifiers(), survey.records.data(), count, survey.answerLists);

  Watcher watcher(-1);
  // Starts as true so that the check below proves the run cleared it.
  bool stopped = true;
  const std::vector<ComparisonRow> watched = CompareClassifiers(
      SurveyClassifiers(), survey.records.data(), count, survey.answerLists, watcher, &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(watcher.steps, static_cast<int>(SurveyClassifiers().size()));
  EXPECT_EQ(watcher.done, watcher.total);
  ASSERT_EQ(watched.size(), silent.size());
  for (size_t k = 0; k < silent.size(); ++k) {
    EXPECT_EQ(watched[k].name, silent[k].name);
    EXPECT_EQ(watched[k].trainingError, silent[k].trainingError) << silent[k].name;
    EXPECT_EQ(watched[k].testError, silent[k].testError) << silent[k].name;
    EXPECT_EQ(watched[k].best, silent[k].best) << silent[k].name;
  }

  // The last value leaves one classifier still to run, so there is something left to stop.
  for (const int stopAfter : {0, 1, static_cast<int>(SurveyClassifiers().size()) - 1}) {
    Watcher stopping(stopAfter);
    EXPECT_TRUE(CompareClassifiers(SurveyClassifiers(), survey.records.data(), count,
                                   survey.answerLists, stopping, &stopped)
                    .empty());
    EXPECT_TRUE(stopped) << stopAfter;
    EXPECT_EQ(stopping.steps, stopAfter);
  }
}

}  // namespace
