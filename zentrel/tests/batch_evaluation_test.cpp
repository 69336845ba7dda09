// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch's cross-validation, scores and baseline: what they print,
// after an output field that stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/c_format.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/data/stratified_folds.h"
#include "zentrel/tests/small_survey.h"

namespace {

using Args = std::vector<std::string>;

// Frozen so that what the tool derives from the time repeats from run to run. The first test
// spells out the same moment as a LocalTime, and the two have to change together.
const std::string kClock = "2024-01-02 03:04:05.678";

ShellRun RunBatch(const std::string& workDir, const Args& args) {
  return RunTool(workDir, ZENTREL_BATCH_PATH, args);
}

// The time column cut from each line of a table.
std::string WithoutTimes(const std::string& text) {
  std::string cut;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    // Timed rows end in " s" and lose their last cell. The title and the header line do not end
    // so, which is why "Time" is still in the expected header.
    if (line.ends_with(" s")) line.erase(line.rfind('\t'));
    cut += line + "\n";
    start = end + 2;
  }
  return cut;
}

class BatchEvaluationTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the survey is written afresh every time and no
  // test relies on files another one left.
  BatchEvaluationTest() : dir(MakeTempDir("evaluation")) { WriteSmallSurvey(dir); }
  std::string dir;
};

TEST_F(BatchEvaluationTest, CrossValidationPrintsItsSeedAndTheSameSeedTheSameFigures) {
  const Args session = {"--clock", kClock, "split", "30", "tree", "test-error"};
  const ShellRun plain = RunBatch(dir, session);
  ASSERT_EQ(plain.status, 0) << plain.err;
  Args seeded = {"--seed", "77"};
  seeded.insert(seeded.end(), session.begin(), session.end());
  seeded.insert(seeded.end(), {"cv", "5", "2"});
  const ShellRun first = RunBatch(dir, seeded);
  ASSERT_EQ(first.status, 0) << first.err;
  // The session's text has to come first and be untouched by --seed; only then does cutting off
  // plain.out's length leave the table alone.
  ASSERT_EQ(first.out.rfind(plain.out, 0), 0u);
  const std::string table = first.out.substr(plain.out.size());
  // "cv 5 2" means five folds, repeated twice. The two rows that tie at 0.000 % both carry the "*
  // " mark.
  EXPECT_EQ(WithoutTimes(table),
            "Cross-validation of 40 records: 5 folds, stratified, 2 repeats, seed 77\n"
            "Classifier\tMean test error\tSD\tMin\tMax\tTime\n"
            "* One-neighbour\t0.000 %\t0.000 %\t0.000 %\t0.000 %\n"
            "* Classification Tree\t0.000 %\t0.000 %\t0.000 %\t0.000 %\n"
            "Vorlix\t25.000 %\t0.000 %\t25.000 %\t25.000 %\n"
            "Majority class\t25.000 %\t0.000 %\t25.000 %\t25.000 %\n");
  EXPECT_EQ(WithoutTimes(RunBatch(dir, seeded).out), WithoutTimes(first.out));

  // Without --seed the clock gives it, so --clock fixes it too.
  const ShellRun clocked = RunBatch(dir, {"--clock", kClock, "cv", "3"});
  ASSERT_EQ(clocked.status, 0) << clocked.err;
  LocalTime time{2024, 1, 2, 3, 4, 5, 678};
  // With the repeats left out, one is run and the title says "1 repeat" in the singular.
  EXPECT_NE(clocked.out.find(CFormat("3 folds, stratified, 1 repeat, seed %u\r\n", SeedFromClock(time))),
            std::string::npos)
      << clocked.out;
  EXPECT_EQ(WithoutTimes(RunBatch(dir, {"--clock", kClock, "cv", "3"}).out), WithoutTimes(clocked.out));
}

TEST_F(BatchEvaluationTest, CommandLinesItCannotTakeExitTwo) {
  // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold. In the last case --seed is
  // well formed but stands after a command, where options are no longer taken.
  for (const Args& args : std::vector<Args>{{"cv"},
                                            {"cv", "1"},
                                            {"cv", "1001"},
                                            {"cv", "x"},
                                            {"cv", "5", "0"},
                                            {"cv", "5", "1001"},
                                            {"--seed", "-1", "cv", "5"},
                                            {"--seed", "4294967296", "cv", "5"},
                                            {"--seed"},
                                            {"cv", "5", "--seed", "3"}}) {
    const ShellRun run = RunBatch(dir, args);
    EXPECT_EQ(run.status, 2) << args.back();
    // Nothing on stdout shows that the line is refused as a whole, before a command prints.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: zentrel-batch"), std::string::npos) << run.err;
  }
}

TEST_F(BatchEvaluationTest, TheBaselineIsAClassifierWordAndScoresFollowTheLastErrorRun) {
  const ShellRun run =
      RunBatch(dir, {"--clock", kClock, "majority", "classify", "training-error", "scores"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The newer error run stands above the older classify text, and the scores follow both. Low is
  // never predicted, so its precision is "-" and counts as 0 in the averages: macro (0 + 0.750) /
  // 2 = 0.375, weighted 0.750 * 30 / 40 = 0.5625, printed as 0.562. F1 of High is 2 * 0.75 * 1 /
  // 1.75 = 0.857.
  EXPECT_EQ(run.out,
            "Majority class classifier training error calculation finished\r\n"
            "\t25.000 percent training error\r\n"
            "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n"
            "Majority class classifier finished\r\n\tPredicted Annual income: 2. High\r\n"
            "\tTotal Data: 40\r\n"
            "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n"
            "Scores of Majority class, 40 training records\r\n"
            "class\tprecision\trecall\tF1\trecords\r\n"
            "1. Low\t-\t0.000\t0.000\t10\r\n"
            "2. High\t0.750\t1.000\t0.857\t30\r\n"
            "macro average\t0.375\t0.500\t0.429\t40\r\n"
            "weighted average\t0.562\t0.750\t0.643\t40\r\n"
            "accuracy\t\t\t0.750\t40\r\n");
  const ShellRun compare = RunBatch(dir, {"--clock", kClock, "split", "30", "compare"});
  // The split leaves 29 records to train on and 11 to test. The ten Low records are the errors of
  // always saying High: 9 / 29 = 31.034 % and 1 / 11 = 9.091 %.
  EXPECT_NE(compare.out.find("\r\nMajority class\t31.034 %\t9.091 %\t"), std::string::npos)
      << compare.out;
}

}  // namespace
