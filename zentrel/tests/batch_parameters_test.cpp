// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch's classifiers on request and their --param settings: the
// words, the values in every line that names the classifier, the tables of
// a session that names none of them as they always were, and the help and
// the manual page listing every row of the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/batch/batch_help.h"
#include "zentrel/tests/small_survey.h"

namespace {

using Args = std::vector<std::string>;

const std::string kClock = "2024-01-02 03:04:05.678";
// The line that closes each result in the output text. It has to match the tool's byte for byte,
// as expected texts are built from it and results are cut at it.
const std::string kSeparator = "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n";

ShellRun RunBatch(const std::string& workDir, const Args& args) {
  return RunTool(workDir, ZENTREL_BATCH_PATH, args);
}

class BatchParametersTest : public ::testing::Test {
 protected:
  // The survey is written in the constructor, so each test starts with its own copy and can run
  // the tool in it at once.
  BatchParametersTest() : dir(MakeTempDir("parameters")) { WriteSmallSurvey(dir); }
  std::string dir;
};

TEST_F(BatchParametersTest, ParametersTheToolCannotTakeExitTwo) {
  // Each pair is an argument list and the exact reason expected. The form is checked first, then
  // the word, the key and the range: "k=3.knn" has its dot only after the equals sign and so
  // counts as malformed, not as an unknown classifier. The last case has --param after a command,
  // where it is read as a command.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--param"}, "missing argument of --param"},
      {{"--param", "knn", "knn"}, "malformed parameter (WORD.KEY=VALUE): knn"},
      {{"--param", "knn.k", "knn"}, "malformed parameter (WORD.KEY=VALUE): knn.k"},
      {{"--param", "k=3.knn", "knn"}, "malformed parameter (WORD.KEY=VALUE): k=3.knn"},
      {{"--param", "knn.k=0", "knn"}, "knn.k needs a number from 1 to 1000: 0"},
      {{"--param", "knn.k=1001", "knn"}, "knn.k needs a number from 1 to 1000: 1001"},
      {{"--param", "knn.k=-3", "knn"}, "knn.k needs a number from 1 to 1000: -3"},
      {{"--param", "knn.k=", "knn"}, "knn.k needs a number from 1 to 1000: "},
      {{"--param", "knn.depth=3", "knn"}, "knn has no parameter depth"},
      {{"--param", "nn.k=3", "nn"}, "nn has no parameter k"},
      {{"--param", "forest.trees=3", "nn"}, "no classifier is called forest"},
      {{"knn", "--param", "knn.k=3"}, "unknown command: --param"},
  };
  for (const auto& [args, reason] : cases) {
    const ShellRun run = RunBatch(dir, args);
    EXPECT_EQ(run.status, 2) << reason;
    EXPECT_EQ(run.out, "");
    // rfind from position 0 matches only at the start, so the reason has to be the first thing on
    // stderr, with the usage right behind it.
    EXPECT_EQ(run.err.rfind("zentrel-batch: " + reason + "\nusage: zentrel-batch", 0), 0u)
        << run.err;
  }
}

TEST_F(BatchParametersTest, TheValuesNameTheClassifierWhereverItIsNamed) {
  // The same key is set twice and the later value holds: k=1 has to appear in each name below, not
  // k=3.
  const ShellRun run = RunBatch(dir, {"--clock", kClock, "--param", "knn.k=3", "--param",
                                      "knn.k=1", "knn", "classify", "training-error",
                                      "confusion"});
  ASSERT_EQ(run.status, 0) << run.err;
  // With one neighbour and no binned question it is the one-neighbour
  // classifier under another name.
  const ShellRun nn = RunBatch(dir, {"--clock", kClock, "nn", "training-error"});
  ASSERT_EQ(nn.status, 0) << nn.err;
  // Cuts the percentage line, from its tab up to the separator, out of the nn run. The expected
  // text thus borrows the figure from the classifier that knn must equal here, and no number is
  // written down twice.
  const std::string percent = nn.out.substr(nn.out.find('\t'), nn.out.find(kSeparator) -
                                                                    nn.out.find('\t'));
  // The training error stands first although classify ran before it, because newer results go on
  // top; the confusion matrix follows after them. Only the start of the output is compared, so the
  // matrix itself is left open.
  EXPECT_EQ(run.out.rfind("k nearest neighbours (k=1) classifier training error calculation "
                          "finished\r\n" + percent + kSeparator +
                          "k nearest neighbours (k=1) classifier finished\r\n"
                          "\tPredicted Annual income: 2. High\r\n\tTotal Data: 40\r\n" +
                          kSeparator + "Confusion matrix of k nearest neighbours (k=1), 40 "
                          "training records",
                          0),
            0u)
      << run.out;
}

TEST_F(BatchParametersTest, TheTablesListTheRowsOnRequestOnlyWhenTheSessionNamesOne) {
  // No classifier word is among these commands, so whether the rows on request appear depends on
  // the options put before them alone.
  const Args session = {"split", "30", "compare", "cv", "5"};
  Args plain = {"--clock", kClock, "--seed", "7"};
  plain.insert(plain.end(), session.begin(), session.end());
  const ShellRun own = RunBatch(dir, plain);
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out.find("k nearest"), std::string::npos) << own.out;
  EXPECT_EQ(own.out.find("Impurity tree"), std::string::npos) << own.out;

  // A --param is enough to name a classifier. Setting one of cart's values brings in all three
  // rows checked below, the others with their defaults, k=5 and rounds=50,depth=2; cart's own
  // leaf=2 stays as well.
  Args named = {"--clock", kClock, "--seed", "7", "--param", "cart.depth=3"};
  named.insert(named.end(), session.begin(), session.end());
  const ShellRun all = RunBatch(dir, named);
  ASSERT_EQ(all.status, 0) << all.err;
  for (const std::string row : {"k nearest neighbours (k=5)\t",
                                "Impurity tree (depth=3,leaf=2)\t",
                                "Multi-class boosting (rounds=50,depth=2)\t"}) {
    // Once in the comparison, once in the cross-validation.
    const size_t first = all.out.find(row);
    ASSERT_NE(first, std::string::npos) << row << all.out;
    // Searching on from first + 1 asks for a second occurrence, so a row missing from either table
    // fails.
    EXPECT_NE(all.out.find(row, first + 1), std::string::npos) << row << all.out;
  }
  // The workbench's own rows keep their figures, times aside (the mark of
  // the best may move to a row on request).
  for (const std::string row : {"One-neighbour\t", "Majority class\t"}) {
    // find stops at the first occurrence, which is the comparison's row. Starting at the name
    // leaves out a "* " before it, and 30 characters end before the time: "Majority class", a tab,
    // "31.034 %", a tab and "9.091 " make 30.
    const size_t a = own.out.find(row);
    const size_t b = all.out.find(row);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(own.out.substr(a, 30), all.out.substr(b, 30));
  }
}

// Whether a line of the manual page that sets bold type names `word`.
bool ManualNames(const std::string& manual, const std::string& word) {
  for (size_t start = 0; start < manual.size();) {
    size_t end = manual.find('\n', start);
    if (end == std::string::npos) end = manual.size();
    // The added space lets a word at the end of the line match " word " like one in the middle.
    // Whole words are asked for, so "knn.k" does not count as "knn"; the quoted form covers
    // arguments that the page sets in quotes.
    const std::string line = manual.substr(start, end - start) + " ";
    if ((line.starts_with(".B ") || line.starts_with(".BR ")) &&
        (line.find(" " + word + " ") != std::string::npos ||
         line.find("\"" + word + "\"") != std::string::npos)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

TEST(BatchHelpTest, TheHelpAndTheManualPageListEveryRowAndParameter) {
  const std::string help = BatchHelpText();
  const std::string manual = ReadFileBytes(SAMPLE_SURVEY_DIR "/../../packaging/man/zentrel-batch.1");
  // Without this an unreadable page would show up as one failure for every row and parameter.
  ASSERT_FALSE(manual.empty());
  // Rows are taken from the table itself, so a classifier or parameter added there fails here
  // until both the help and the page describe it.
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    const std::string word = row.batchWord;
    // A row's entry is a line indented by two spaces with the word and a space after it; a mention
    // elsewhere in the help does not count.
    EXPECT_NE(help.find("\n  " + word + " "), std::string::npos) << word;
    EXPECT_TRUE(ManualNames(manual, word)) << word;
    for (const ClassifierParameter& parameter : row.parameters) {
      const std::string setting = word + "." + parameter.key;
      EXPECT_NE(help.find("--param " + setting + "=N"), std::string::npos) << setting;
      // The page is searched as roff source, where the option's hyphens are written "\-". For
      // knn.k the line holds .BI "\-\-param knn.k=" N, the setting in bold and N in italics.
      EXPECT_NE(manual.find(".BI \"\\-\\-param " + setting + "=\" N"), std::string::npos)
          << setting;
    }
  }
}

// The window's manual page names the buttons of the rows on request, which
// carry their batch words, and each parameter of theirs.
TEST(BatchHelpTest, TheWindowsManualPageNamesEveryRowOnRequestAndParameter) {
  const std::string manual = ReadFileBytes(SAMPLE_SURVEY_DIR "/../../packaging/man/zentrel.1");
  ASSERT_FALSE(manual.empty());
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    // Only rows on request are held to this page; the others are passed over.
    if (!row.onRequest) continue;
    EXPECT_TRUE(ManualNames(manual, row.batchWord)) << row.batchWord;
    for (const ClassifierParameter& parameter : row.parameters) {
      // The key is looked for alone, without its word, so one bold "depth" serves each classifier
      // that has such a parameter.
      EXPECT_TRUE(ManualNames(manual, parameter.key)) << row.batchWord << "." << parameter.key;
    }
  }
}

}  // namespace
