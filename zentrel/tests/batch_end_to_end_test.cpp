// SPDX-License-Identifier: BSD-3-Clause
// Runs the built zentrel-batch on small fixtures and on the real survey.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/own_devices.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

using Args = std::vector<std::string>;

// Every entry in the output field ends with this line, so the expected texts below are entries
// joined by it.
const std::string kSeparator = "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n";
// The same instant as the FrozenClock in DialogSession. The tool's output and the dialog's are
// compared byte for byte, so change both together.
const std::string kClock = "2024-01-02 03:04:05.678";

// Runs the tool from `workDir` with the arguments given.
ShellRun RunBatch(const std::string& workDir, const Args& args) {
  // The tool looks for data/data.txt and data/info.txt relative to its working directory, so
  // running it in `workDir` selects the survey without --dir.
  return RunTool(workDir, ZENTREL_BATCH_PATH, args);
}

// Ten records whose class is their answer to question 1.
std::string TenRecords() {
  std::string text;
  // The first column is the class and the second equals it in each row: 1 goes with 1, 2 with 2.
  // Any training part that keeps both kinds of row can therefore predict without error, which the
  // 0.000 percent figures below rely on.
  for (int i = 0; i < 10; ++i) text += i % 2 == 0 ? "1 1 0 NA\r\n" : "2 2 1 3\r\n";
  return text;
}

// Three questions for records of four columns. Q1 supplies the label of the predicted class ("2.
// High"), and Q2 is what the first word after "query" answers.
const char kCodebook[] =
    "Q1 INCOME\r\n1. Low\r\n2. High\r\n"
    "Q2 SEX\r\n1. Male\r\n2. Female\r\n"
    "Q3 KIDS\r\n0. None\r\n1. One\r\n";

// Each test gets a fresh folder, and the constructor writes no survey into it. A test that needs
// one calls WriteSurvey first; the missing-file test depends on the folder starting empty.
class BatchTest : public ::testing::Test {
 protected:
  BatchTest() : dir(MakeTempDir("batch")) {}
  void WriteSurvey(const std::string& data, const std::string& codebook = kCodebook) {
    WriteFileBytes(dir + "/data/data.txt", data);
    WriteFileBytes(dir + "/data/info.txt", codebook);
  }
  std::string dir;
};

// Builds the word "query" and 13 answers, 14 words in all, filling up with "NA": Query({"2"}) is
// "query", "2" and twelve "NA". More than 13 answers would be passed on uncut.
Args Query(const Args& first) {
  Args args = {"query"};
  args.insert(args.end(), first.begin(), first.end());
  while (args.size() < 14) args.push_back("NA");
  return args;
}

// The parts keep their order, which matters because the tool runs its commands from left to right.
Args Concat(std::initializer_list<Args> parts) {
  Args all;
  for (const Args& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(BatchTest, CommandLinesItCannotTakeExitTwoBeforeAnythingRuns) {
  WriteSurvey(TenRecords());
  const std::vector<Args> cases = {
      {"tree", "classify", "frobnicate"},
      {"tree", "classify", "split"},
      {"tree", "classify", "query", "1", "2"},
      Concat({{"tree", "classify"}, Query({"1", "x"})}),
      Concat({{"tree", "classify"}, Query({"-1"})}),
      {"--clock", "2024-13-01 00:00:00.000", "tree", "classify"},
      {"tree", "classify", "--dir", dir},
      {"--dir"},
      // Answers the codebook does not have: no code 3, and the placeholder of code 0.
      Concat({{"tree", "classify"}, Query({"3"})}),
      Concat({{"tree", "classify"}, Query({"0"})}),
      Concat({{"tree", "classify"}, Query({"1", "1", "7"})}),
      {"tree", "classify", "tree-picture"},
      {"tree", "classify", "tree-picture", "tree.gif"},
  };
  for (const Args& args : cases) {
    const ShellRun run = RunBatch(dir, args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: zentrel-batch"), std::string::npos) << run.err;
    // The command test further down finds log.txt after a tree was built. Its absence here shows
    // that the "tree classify" at the front of most cases did not run before the bad word was
    // noticed.
    EXPECT_FALSE(FileExists(dir + "/log.txt"));
  }
}

TEST_F(BatchTest, OutputThatCannotReachStandardOutputFailsTheRun) {
  WriteSurvey(TenRecords());
  const std::string full = dir + "/full";
  if (!MakeOwnDevice(OwnDevice::Full, full)) GTEST_SKIP() << "no device of the test's own here";
  // Goes through a shell because standard output has to be redirected to the device. Standard
  // error is still caught, to explain a failure.
  const ShellRun run = RunShell(ShellQuoted(ZENTREL_BATCH_PATH) + " --dir " + ShellQuoted(dir) +
                                    " tree classify >" + ShellQuoted(full),
                                dir);
  EXPECT_EQ(run.status, 1) << run.err;
}

TEST_F(BatchTest, AMissingDataFileRunsNothingAndFailsSayingWhy) {
  // Two valid commands, so the empty standard output below shows that neither the split nor the
  // classifier ran without data.
  const ShellRun run = RunBatch(dir, {"split", "50", "classify"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "zentrel-batch: cannot read data/data.txt: No such file or directory\n");
  // A folder in its place is no file either.
  std::filesystem::create_directories(dir + "/data/data.txt");
  const ShellRun folder = RunBatch(dir, {"classify"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "zentrel-batch: cannot read data/data.txt: not a regular file\n");
}

TEST_F(BatchTest, CodebookFormatErrorShowsItsBoxAndExits255) {
  // The question's title is followed by an empty line where its first answer should be. The run
  // ends with 255, which sets it apart from a missing data file (1) and a bad command line (2).
  WriteSurvey(TenRecords(), "Q1 INCOME\r\n\r\n");
  const ShellRun run = RunBatch(dir, {"classify"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error info file format (empty string in answer)\n");
}

TEST_F(BatchTest, BoostingWithoutRecordsStopsOnAnUndefinedError) {
  // The file exists, so this is not the missing-file case; it merely holds no record. Boosting
  // reports the undefined error, yet the run still ends with 0 and prints a prediction.
  WriteSurvey("\r\n");
  const ShellRun run = RunBatch(dir, {"boost", "classify"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "iteration aborted because error >= 0.88(or==0), c = 0, errorsArray[c] = -nan\n");
  EXPECT_NE(run.out.find("Predicted Annual income(res): "), std::string::npos);
}

TEST_F(BatchTest, CommandsRunInOrderAndPrintTheOutputFieldNewestFirst) {
  WriteSurvey(TenRecords());
  // Started in the root with --dir naming the survey's folder; the output is
  // caught in the test's own folder, since the root is not the test's to write.
  std::string command = "cd / && " + ShellQuoted(ZENTREL_BATCH_PATH);
  // The leading space in " 50" is accepted as 50, while "abc" only yields the message on standard
  // error: no output entry and no failing status. Seven commands act on the dialog's field or
  // choice, but five entries are expected, the last one made standing first.
  for (const std::string& arg :
       Concat({{"--dir", dir, "--clock", kClock, "split", " 50", "test-error"},
               Query({"2"}),
               {"classify", "tree", "classify", "boost", "classify", "split", "abc"}})) {
    command += " " + ShellQuoted(arg);
  }
  const ShellRun run = RunShell(command, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // Every test record has a training record with its answer to question 1,
  // which decides the class; so does the tree's one split.
  const std::string expected =
      "Vorlix classifier finished\r\n\tPredicted Annual income(res): 2\r\n"
      "\tMax iterations: 10\r\n\tTotal Data: 10\r\n\tMax nodes: 400\r\n"
      "\tTotal Tree Nodes: 2\r\n" + kSeparator +
      "Classification Tree classifier finished\r\n\tPredicted Annual income(res): 2\r\n"
      "\tTotal Data: 10\r\n\tMax nodes: 400\r\n\tTotal Tree Nodes: 2\r\n"
      "\tNode selected: 2\r\n" + kSeparator +
      "One nearest neigbour classifier finished\r\n\tPredicted Annual income: 2. High\r\n"
      "\tTotal Data: 10\r\n" + kSeparator +
      "One nearest neigbour classifier test error calculation finished\r\n"
      "\t0.000 percent test error\r\n" + kSeparator +
      "Data disabled for test:\r\n\t4 records\r\n\t50 percent\r\n"
      "Data enabled for training:\r\n\t6 records\r\n\t50 percent\r\n" + kSeparator;
  EXPECT_EQ(run.out, expected);
  // The first boosting tree is perfect, so training stops at once.
  EXPECT_EQ(run.err,
            "iteration aborted because error >= 0.88(or==0), c = 0, errorsArray[c] = 0\n"
            "Please enter an integer between 0 and 100.\n");
  // The tool was started in the root, so finding the dump here shows that --dir also decides where
  // log.txt goes.
  const std::string dump = ReadFileBytes(dir + "/log.txt");
  // The root splits on variable 1, the answer that equals the class, and its two leaves hold the
  // classes 1 and 2 with error 0.
  EXPECT_EQ(dump.rfind("[  0]=33, split var =  1, split point =  2 error = -1\r\n", 0), 0u);
  EXPECT_NE(dump.find("[  1]= 1, split var =  0, split point =  0 error = 0\r\n"
                      "[  2]= 2, split var =  0, split point =  0 error = 0\r\n"),
            std::string::npos);
}

// The output field as the commands leave it, in this process.
std::string DialogSession(const std::string& dir, const Args& words, std::string* svg) {
  // Must come before ReadDataFile, which is given no path and so reads from the working folder.
  WorkingFolder inFolder(dir);
  auto table = std::make_unique<RecordTable>();
  const int count = ReadDataFile(*table).recordCount;
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  RecordingSurface surface;
  CDataDlg dialog(surface, clock);
  // The dialog works on lent records, so `table` is declared before it and outlives it. The loan
  // is made before OnInitDialog.
  dialog.LendRecords(table->slots, count);
  EXPECT_TRUE(dialog.OnInitDialog());
  BatchCommandLine line;
  std::string error;
  EXPECT_TRUE(ParseBatchCommandLine(words, &line, &error)) << error;
  // Handles four kinds of command and passes over others silently. A session with "query", for
  // instance, would run here without its answers and no longer match the tool.
  for (const BatchCommand& command : line.commands) {
    if (command.kind == BatchCommand::Kind::Split) {
      // OnMakeTestData takes no argument, so the percentage has to be in the surface's field
      // before the call.
      surface.percentField = command.percentText;
      dialog.OnMakeTestData();
    } else if (command.kind == BatchCommand::Kind::ChooseClassifier) {
      dialog.OnChooseClassifier(command.classifierKind);
    } else if (command.kind == BatchCommand::Kind::Classify) {
      dialog.OnClassify();
    } else if (command.kind == BatchCommand::Kind::TestError) {
      dialog.OnCalculateTestError();
    }
  }
  *svg = TreeSvg(DrawDialogModel(dialog));
  return dialog.OutputText();
}

TEST_F(BatchTest, ConfusionCompareAndTreePictureComeAfterTheOutputFieldUnchanged) {
  WriteSurvey(TenRecords());
  const Args session = {"split", "30", "tree", "classify", "test-error"};
  const ShellRun plain = RunBatch(dir, Concat({{"--clock", kClock}, session}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The second picture's folder does not exist. That makes the status 1, but the tables are still
  // printed and the first picture is still written.
  const ShellRun run = RunBatch(
      dir, Concat({{"--clock", kClock}, session,
                   {"confusion", "compare", "tree-picture", "tree.svg", "tree-picture",
                    "/no/such/folder/tree.svg"}}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "zentrel-batch: tree picture could not be written: /no/such/folder/tree.svg: "
            "No such file or directory\n");
  // An assertion, not an expectation, because the next line cuts off plain.out's length and needs
  // it to be a true prefix.
  ASSERT_EQ(run.out.rfind(plain.out, 0), 0u);
  const std::string tables = run.out.substr(plain.out.size());
  EXPECT_EQ(tables.rfind("Confusion matrix of Classification Tree, 2 test records (rows true, "
                         "columns predicted)\r\n"
                         "true \\ predicted\t1\t2\ttotal\r\n",
                         0),
            0u)
      << tables;
  EXPECT_NE(tables.find("\r\nClassifier\tTraining error\tTest error\tTime\r\n"), std::string::npos);
  // The match stops at the tab before the time, which differs from run to run.
  EXPECT_NE(tables.find("\r\n* Classification Tree\t0.000 %\t0.000 %\t"), std::string::npos);

  std::string svg;
  EXPECT_EQ(DialogSession(dir, session, &svg), plain.out);
  EXPECT_EQ(ReadFileBytes(dir + "/tree.svg"), svg);
}

TEST_F(BatchTest, RecordsBeyondTheTableAreLeftOutWithOneMessage) {
  std::string data;
  // The bound is inclusive, so this writes 1000001 records, one more than the table takes.
  for (int i = 0; i <= 1000000; ++i) data += "1 2\n";
  WriteSurvey(data);
  const ShellRun run = RunBatch(dir, {"split", "0"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "data file holds more than 1000000 records; only the first 1000000 were read\n");
  EXPECT_NE(run.out.find("Data enabled for training:\r\n\t1000000 records\r\n"),
            std::string::npos);
}

TEST(MarketingSurveyTest, SplitNearestNeighbourAndErrorOnTheRealSurvey) {
  const std::string source = MARKETING_DIR;
  if (!FileExists(source + "/marketing.txt")) GTEST_SKIP() << "no survey at " << source;
  const std::string dir = MakeTempDir("marketing");
  std::filesystem::create_directories(dir + "/data");
  std::filesystem::copy_file(source + "/marketing.txt", dir + "/data/data.txt");
  std::filesystem::copy_file(source + "/info.txt", dir + "/data/info.txt");
  // The 13 answers fill the query completely. No classifier is chosen, so the nearest neighbour
  // one, the default, does the work. 8993 - 2697 leaves 6296 records for training, and 74.119
  // percent is 1999 wrong out of 2697.
  const ShellRun run = RunBatch(
      dir, {"--clock", kClock, "split", "30", "test-error", "query", "1", "1", "3", "3", "1",
            "5", "2", "2", "0", "1", "1", "7", "1", "classify"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // 30 percent of 8993 is 2697.9 before truncation.
  EXPECT_EQ(run.out,
            "One nearest neigbour classifier finished\r\n"
            "\tPredicted Annual income: 6. $30,000 to $39,999\r\n\tTotal Data: 8993\r\n" +
                kSeparator +
                "One nearest neigbour classifier test error calculation finished\r\n"
                "\t74.119 percent test error\r\n" + kSeparator +
                "Data disabled for test:\r\n\t2697 records\r\n\t30 percent\r\n"
                "Data enabled for training:\r\n\t6296 records\r\n\t70 percent\r\n" +
                kSeparator);
}

}  // namespace
