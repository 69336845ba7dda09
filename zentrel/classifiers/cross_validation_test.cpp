// SPDX-License-Identifier: BSD-3-Clause
// Cross-validation held against the plain one on the same folds, the
// folds' stratification and seeds, and the stop.
#include "zentrel/classifiers/cross_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/cross_validation_reference.h"
#include "zentrel/classifiers/training_progress.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"
#include "zentrel/data/stratified_folds.h"
#include "zentrel/tests/random_survey.h"

namespace {

// Runs CrossValidate on surveys read from files or built by rule and checks its figures, folds,
// progress and reaction to a stop. The central check recomputes the folds from the same settings,
// hands them to the reference and demands equal figures to the last bit. Watchers passed into each
// run act as probes: one asserts that progress rises, one asks for a stop at a chosen point, one
// records what it is told. The other tests use small surveys whose folds or errors can be worked
// out by hand.
struct Survey {
  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
};

// False where the files are not at hand.
bool ReadSurvey(const std::string& data, const std::string& info, Survey* survey) {
  // Tells a missing survey apart from a broken one, so that a test can choose to skip or to fail.
  if (!std::filesystem::exists(data)) return false;
  const auto table = std::make_unique<RecordTable>();
  const int count = ReadDataFile(data, table->slots, MAX_RECORDS).recordCount;
  survey->records.assign(table->slots, table->slots + count);
  Codebook codebook;
  ReadCodebook(codebook, info);
  survey->answerLists = codebook.answerLists;
  // A file that yields no records counts as not read, as there would be nothing to compare.
  return count > 0;
}

// Records of four classes, sorted by class, the classes telling apart by
// the first question with a few exceptions.
Survey SortedByClass(int count) {
  Survey survey;
  survey.answerLists[0] = {"0. Not used", "1. A", "2. B", "3. C", "4. D"};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) survey.answerLists[j] = {"1. x", "2. y", "3. z"};
  for (int cls = 1; cls <= 4; ++cls) {
    // Class sizes differ by one: a count of 200 gives 51, 52, 53 and 54 records, 210 in all, and a
    // count of 0 still gives 1 + 2 + 3 + 4 = 10.
    for (int i = 0; i < count / 4 + cls; ++i) {
      SurveyRecord record{};
      // These codes depend only on the place within the class and the question, so they run
      // through 1 to 3 alike in each class.
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) record.code[j] = static_cast<uint8_t>(1 + (i + j) % 3);
      record.code[0] = static_cast<uint8_t>(cls);
      // (cls + 1) / 2 is 1 for classes 1 and 2 and 2 for classes 3 and 4, so the question
      // separates pairs of classes. Where i is a multiple of 9, i % 3 is 0 and the code is 1,
      // which goes against the rule in classes 3 and 4 only.
      record.code[1] = static_cast<uint8_t>(i % 9 == 0 ? 1 + i % 3 : (cls + 1) / 2);
      record.enabled = 1;
      survey.records.push_back(record);
    }
  }
  return survey;
}

// Progress only goes forward, and tells every training's end.
class NoStop final : public CrossValidationWatcher {
 public:
  void Progress(int done, int total) override {
    // The parameter hides the field of the same name, hence this->. The comparison is strict, so
    // telling the same value twice fails, and so does a first value of 0.
    EXPECT_GT(done, this->done);
    EXPECT_LE(done, total);
    // Only an exact multiple counts as a training's end, so a run that jumped over one would come
    // out short in steps.
    if (done % PROGRESS_UNITS_PER_TRAINING == 0) ++steps;
    this->done = done;
    this->total = total;
  }
  int steps = 0;
  int done = 0;
  int total = 0;
};

void ExpectSameAsReference(const Survey& survey, const CrossValidationSettings& settings) {
  NoStop watcher;
  const CrossValidationResult result =
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, settings, watcher);
  // A stopped run has no rows to compare. ASSERT leaves only this helper, not the test that called
  // it.
  ASSERT_FALSE(result.stopped);
  EXPECT_EQ(watcher.done, watcher.total);
  EXPECT_EQ(watcher.steps,
            settings.folds * settings.repeats * static_cast<int>(SurveyClassifiers().size()));
  EXPECT_EQ(watcher.total, watcher.steps * PROGRESS_UNITS_PER_TRAINING);
  // The folds are drawn again from the same settings; equal seeds give equal folds, so both sides
  // hold out the same records.
  const std::vector<CrossValidationRow> expected = reference::CrossValidate(
      SurveyClassifiers(), survey.records, survey.answerLists,
      CrossValidationFolds(survey.records.data(), static_cast<int>(survey.records.size()), settings),
      settings.folds, ClassifierVersion::Fast);
  ASSERT_EQ(result.rows.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].name);
    EXPECT_EQ(result.rows[k].name, expected[k].name);
    // Compared exactly, with no tolerance: a change in CrossValidate that adds the same numbers in
    // another order may already fail here.
    EXPECT_EQ(result.rows[k].errors, expected[k].errors);
    EXPECT_EQ(result.rows[k].mean, expected[k].mean);
    EXPECT_EQ(result.rows[k].sd, expected[k].sd);
    EXPECT_EQ(result.rows[k].min, expected[k].min);
    EXPECT_EQ(result.rows[k].max, expected[k].max);
    EXPECT_EQ(result.rows[k].best, expected[k].best);
  }
}

TEST(CrossValidationTest, MatchesThePlainOneOnTheSameFolds) {
  Survey sample;
  ASSERT_TRUE(ReadSurvey(SAMPLE_SURVEY_DIR "/data.txt", SAMPLE_SURVEY_DIR "/info.txt", &sample));
  {
    SCOPED_TRACE("sample survey");
    // Settings are folds, repeats and seed, in that order.
    ExpectSameAsReference(sample, {10, 2, 12345});
  }
  {
    SCOPED_TRACE("sorted by class");
    ExpectSameAsReference(SortedByClass(200), {5, 1, 7});
  }
  {
    SCOPED_TRACE("more folds than some classes have records");
    // A count of 12 gives classes of 4, 5, 6 and 7 records, so with 7 folds the first three
    // classes are absent from some test parts.
    ExpectSameAsReference(SortedByClass(12), {7, 3, 99});
  }
}

TEST(CrossValidationTest, MatchesThePlainOneOnTheRealSurvey) {
  Survey real;
  // Unlike the sample survey, this one may be absent; the test then skips instead of failing.
  if (!ReadSurvey(MARKETING_DIR "/marketing.txt", MARKETING_DIR "/info.txt", &real)) {
    GTEST_SKIP() << "no survey at " << MARKETING_DIR;
  }
  ExpectSameAsReference(real, {10, 1, 2024});
}

TEST(CrossValidationTest, TheLiteralClassifiersGiveTheSameFigures) {
  const Survey survey = SortedByClass(120);
  NoStop fast;
  NoStop literal;
  const CrossValidationResult a =
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {4, 2, 5}, fast);
  const CrossValidationResult b = CrossValidate(SurveyClassifiers(), survey.records,
                                                survey.answerLists, {4, 2, 5}, literal,
                                                ClassifierVersion::Literal);
  for (size_t k = 0; k < a.rows.size(); ++k) EXPECT_EQ(a.rows[k].errors, b.rows[k].errors) << k;
}

// Per class and fold the count is the class's share to one record, and so
// is each fold's size; every class lies in every fold it has records for.
TEST(CrossValidationTest, FoldsAreStratifiedToOneRecordWhateverTheOrder) {
  RandomSurvey random(3);
  for (int trial = 0; trial < 20; ++trial) {
    const AnswerLists lists = random.Codebook(6);
    std::vector<SurveyRecord> records = random.Records(lists, random.Between(0, 400), 0.0);
    // Every other trial is sorted by class, the order in which folds cut as plain runs of records
    // would be most lopsided.
    if (trial % 2 == 0) {
      std::sort(records.begin(), records.end(),
                [](const SurveyRecord& a, const SurveyRecord& b) { return a.code[0] < b.code[0]; });
    }
    const int folds = random.Between(2, 12);
    FoldGenerator generator(static_cast<uint64_t>(trial));
    const std::vector<int> fold =
        StratifiedFolds(records.data(), static_cast<int>(records.size()), folds, generator);
    // One line per possible value of the class byte; codes that do not occur stay at zero in each
    // fold and pass the check.
    std::vector<std::vector<int>> counts(256, std::vector<int>(folds, 0));
    std::vector<int> sizes(folds, 0);
    for (size_t r = 0; r < records.size(); ++r) {
      // These must hold before fold[r] is used as an index below, so they end the test on failure.
      ASSERT_GE(fold[r], 0);
      ASSERT_LT(fold[r], folds);
      ++counts[records[r].code[0]][fold[r]];
      ++sizes[fold[r]];
    }
    for (int c = 0; c < 256; ++c) {
      const auto [least, most] = std::minmax_element(counts[c].begin(), counts[c].end());
      EXPECT_LE(*most - *least, 1) << "class " << c << " trial " << trial;
    }
    // Even classes do not ensure even folds: three classes of one record each, all put in fold 0
    // of 2, pass the class check but give sizes of 3 and 0.
    const auto [least, most] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_LE(*most - *least, 1) << "trial " << trial;
  }
}

TEST(CrossValidationTest, TheSameSeedGivesTheSameFoldsAndFiguresAnotherOtherFolds) {
  const Survey survey = SortedByClass(300);
  const int count = static_cast<int>(survey.records.size());
  const auto first = CrossValidationFolds(survey.records.data(), count, {10, 3, 42});
  EXPECT_EQ(CrossValidationFolds(survey.records.data(), count, {10, 3, 42}), first);
  EXPECT_NE(CrossValidationFolds(survey.records.data(), count, {10, 3, 43}), first);
  // Each repeat draws fresh folds.
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);

  NoStop a;
  // Each run needs a watcher of its own, because NoStop expects progress to rise from 0.
  NoStop b;
  const CrossValidationResult one =
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {10, 3, 42}, a);
  const CrossValidationResult two =
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {10, 3, 42}, b);
  for (size_t k = 0; k < one.rows.size(); ++k) EXPECT_EQ(one.rows[k].errors, two.rows[k].errors);
  // The texts differ only in their times.
  auto withoutTimes = [](const CrossValidationResult& result) {
    std::vector<std::vector<std::string>> cells = CrossValidationCells(result);
    // The time is the last cell of each line, and it varies from run to run.
    for (auto& line : cells) line.pop_back();
    return cells;
  };
  EXPECT_EQ(withoutTimes(one), withoutTimes(two));
  EXPECT_EQ(CrossValidationTitle(one),
            "Cross-validation of 310 records: 10 folds, stratified, 3 repeats, seed 42");
}

TEST(CrossValidationTest, TheBaselineRowIsTheMajorityClassOfEachTrainingPart) {
  // 30 records of class 2 and 10 of class 1: every fold's majority is 2.
  Survey survey;
  survey.answerLists[0] = {"0. Not used", "1. Low", "2. High"};
  for (int i = 0; i < 40; ++i) {
    SurveyRecord record{};
    record.code[0] = static_cast<uint8_t>(i % 4 == 0 ? 1 : 2);
    survey.records.push_back(record);
  }
  NoStop watcher;
  const CrossValidationResult result =
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {5, 1, 1}, watcher);
  const CrossValidationRow& majority = result.rows.back();
  EXPECT_EQ(majority.name, "Majority class");
  // Stratified into 5 folds, each test part holds 2 records of class 1 and 6 of class 2.
  // Predicting class 2 misses 2 of 8, which is 25 percent every time, so the sd is exactly 0.
  EXPECT_EQ(majority.errors, std::vector<float>(5, 25.0f));
  EXPECT_EQ(majority.sd, 0.0);
}

// Stops from inside the run: at a given progress step, or at the Nth look
// at the stop request (which falls inside a training or a fold's records).
class StopAt final : public CrossValidationWatcher {
 public:
  StopAt(int step, int look) : step(step), look(look) {}
  void Progress(int done, int) override {
    // Progress cannot end the run itself; it sets the flag, which the next call of StopRequested
    // returns. Once set, the flag stays set.
    stop = stop || done >= step * PROGRESS_UNITS_PER_TRAINING;
  }
  bool StopRequested() override {
    stop = stop || ++looks >= look;
    return stop;
  }
  int looks = 0;

 private:
  const int step;
  const int look;
  bool stop = false;
};

TEST(CrossValidationTest, AStopRequestEndsTheRunWithNothingKept) {
  const Survey survey = SortedByClass(5000);
  // Each pair sets one trigger low and the other at 1 << 20, so that the low one ends the run:
  // after three trainings, at the first look, or at the twentieth.
  for (const auto& [step, look] : {std::pair{3, 1 << 20}, std::pair{1 << 20, 1}, std::pair{1 << 20, 20}}) {
    StopAt watcher(step, look);
    const CrossValidationResult result =
        CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {10, 1, 1}, watcher);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(CrossValidationText(result),
              "Cross-validation stopped before it finished; its results were thrown away\r\n");
  }
}

// Folds that hold no record are left out; with no record at all no figure
// is measured, and none is marked best.
TEST(CrossValidationTest, EmptyFoldsAndTablesMeasureNothingAndCrashNothing) {
  Survey survey = SortedByClass(0);
  // The survey has 10 records, so resizing only cuts it down. With a single record, the part that
  // holds it out leaves none to train on.
  for (const int count : {0, 1, 3}) {
    survey.records.resize(static_cast<size_t>(count));
    NoStop watcher;
    const CrossValidationResult result = CrossValidate(SurveyClassifiers(), survey.records,
                                                       survey.answerLists, {5, 2, 3}, watcher);
    for (const CrossValidationRow& row : result.rows) {
      // With fewer records than folds each record sits alone in its fold, so a repeat measures one
      // error per record: 3 records in 2 repeats give 6.
      EXPECT_EQ(row.errors.size(), static_cast<size_t>(2 * count)) << row.name;
      if (count == 0) {
        EXPECT_FALSE(row.best) << row.name;
      }
    }
    if (count == 0) {
      for (const auto& line : CrossValidationCells(result)) {
        // The heading line has a title, not a figure, in its second cell.
        if (line[0] != "Classifier") {
          EXPECT_EQ(line[1], "-");
        }
      }
    }
  }
}

}  // namespace

// The levels of a tree, and of boosting's trees, are parts of a training:
// told in the share that training takes before its fold's records, each
// level asking whether to stop.
TEST(CrossValidationTest, TreeLevelsAreToldAsPartsOfTheTraining) {
  class Recorder final : public CrossValidationWatcher {
   public:
    void Progress(int done, int) override { parts.push_back(done); }
    // Counts looks, so the test also shows which calls ask: the two TrainingGoesOn calls use up
    // the first two, and TrainingDone and IterationStarting must not ask.
    bool StopRequested() override { return ++looks >= 3; }
    std::vector<int> parts;
    int looks = 0;
  };
  Recorder watcher;
  TrainingProgress training(watcher, 2);
  WatcherProgress progress(training);
  EXPECT_TRUE(progress.TrainingGoesOn(2, TREE_LEVELS));
  EXPECT_TRUE(progress.TrainingGoesOn(TREE_LEVELS, TREE_LEVELS));
  training.TrainingDone();
  WatcherFeedback feedback(training);
  feedback.IterationStarting(1);
  // The third look asks to stop.
  EXPECT_FALSE(feedback.TreeLevelGrown(1, 4));
  // Each of the five calls tells one value. The first training ends at a full
  // PROGRESS_UNITS_PER_TRAINING, and boosting counts on from there: one tree done, then that
  // tree's levels plus 4 of the next. The last value is told even though that call also learns of
  // the stop.
  EXPECT_EQ(watcher.parts,
            (std::vector<int>{kTrainingShare * 2 / TREE_LEVELS, kTrainingShare,
                              PROGRESS_UNITS_PER_TRAINING,
                              PROGRESS_UNITS_PER_TRAINING + kTrainingShare / BOOSTING_TREES,
                              PROGRESS_UNITS_PER_TRAINING +
                                  kTrainingShare * (TREE_LEVELS + 4) /
                                      (BOOSTING_TREES * TREE_LEVELS)}));
}
