// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch's import and predictions commands, run as a user runs them,
// on small tables and on classic public ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/data/text_charset.h"

namespace {

using Args = std::vector<std::string>;

const std::string kClock = "2024-01-02 03:04:05.678";

// Relative names in args are looked up from workDir, so each test can give short file names and
// find the outputs under its own folder.
ShellRun RunBatch(const std::string& workDir, const Args& args) {
  return RunTool(workDir, ZENTREL_BATCH_PATH, args);
}

// Play is "no" exactly when windy is "yes", so either column predicts the other without error. The
// training error of 0.000 percent below rests on that.
const char kWeather[] =
    "outlook,windy,play\r\n"
    "sunny,no,yes\r\nsunny,yes,no\r\nrain,yes,no\r\nrain,no,yes\r\n"
    "sunny,no,yes\r\nrain,yes,no\r\n";

TEST(BatchImportTest, ImportsATableThatTheCommandsThenWorkOn) {
  const std::string dir = MakeTempDir("batch_import");
  WriteFileBytes(dir + "/weather.csv", kWeather);
  const ShellRun imported = RunBatch(dir, {"import", "weather.csv", "survey"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "");
  EXPECT_EQ(imported.err, "");
  // The class comes first, here the last column, play; then outlook and windy, then NA for the
  // questions the table does not fill. "2 2 1" is yes, sunny, no: "yes" and "sunny" are 2 although
  // they appear first in the table, so codes do not follow the order of appearance.
  EXPECT_EQ(ReadFileBytes(dir + "/survey/data/data.txt").substr(0, 30),
            "2 2 1 NA NA NA NA NA NA NA NA ");

  // The import first, then the dialog's commands, in the folder given.
  const ShellRun run = RunBatch(dir, {"--dir", "survey", "--clock", kClock, "import",
                                      "../weather.csv", ".", "--class", "windy", "tree",
                                      "training-error", "predictions", "p.csv", "boost",
                                      "predictions", "boost.csv"});
  // Paths count from the --dir folder: "../weather.csv" leads back out of survey, "." imports over
  // the first result, and both prediction files land in survey. Each predictions command writes
  // for the classifier chosen last before it, so p.csv is the tree's and boost.csv is boosting's.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("0.000 percent training error"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFileBytes(dir + "/survey/p.csv"),
            "record,set,class,predicted\r\n"
            "1,train,1. no,1. no\r\n2,train,2. yes,2. yes\r\n3,train,2. yes,2. yes\r\n"
            "4,train,1. no,1. no\r\n5,train,1. no,1. no\r\n6,train,2. yes,2. yes\r\n");
  // Boosting trains on its first use, for the predictions alone.
  const std::string boosted = ReadFileBytes(dir + "/survey/boost.csv");
  // The header is 26 characters and "\r\n", hence 28; the seven line ends counted next are the
  // header's and those of the six records.
  EXPECT_EQ(boosted.substr(0, 28), "record,set,class,predicted\r\n");
  EXPECT_EQ(std::count(boosted.begin(), boosted.end(), '\n'), 7);
}

TEST(BatchImportTest, PredictionsNameTestRecordsAndTheNeighboursClass) {
  const std::string dir = MakeTempDir("batch_predictions");
  // Records 1 and 3 are alike, as are 2 and 4, so a held-out record has a twin to find as long as
  // its twin stays in training. The frozen clock keeps that split the same on every run.
  WriteFileBytes(dir + "/data/data.txt", "1 1\r\n2 2\r\n1 1\r\n2 2\r\n");
  WriteFileBytes(dir + "/data/info.txt",
                 "Q1 INCOME\r\n1. Low, very\r\n2. High\r\nQ2 A\r\n1. a\r\n2. b\r\n");
  const ShellRun run =
      RunBatch(dir, {"--clock", kClock, "split", "50", "nn", "predictions", "p.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string csv = ReadFileBytes(dir + "/p.csv");
  EXPECT_EQ(csv.substr(0, 28), "record,set,class,predicted\r\n");
  // Some records are held out; each finds a training record of its own class.
  EXPECT_NE(csv.find(",test,"), std::string::npos) << csv;
  for (const char* row : {"1,", "2,", "3,", "4,"}) {
    // Searching with the line break in front ties the number to the start of a row, so "1," inside
    // another cell cannot match.
    const size_t at = csv.find(std::string("\r\n") + row);
    ASSERT_NE(at, std::string::npos) << csv;
    const std::string line = csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
    const bool low = line.find("Low") != std::string::npos;
    // The comparison starts after the comma before the class and runs to the end of the row,
    // leaving the set open. From "2,train,2. High,2. High" it takes "2. High,2. High". The label
    // "Low, very" holds a comma itself, so its cells are expected in quotes.
    EXPECT_EQ(line.substr(line.find(low ? ",\"1." : ",2.") + 1),
              low ? "\"1. Low, very\",\"1. Low, very\"" : "2. High,2. High")
        << line;
  }
}

TEST(BatchImportTest, ATableSeparatedBySemicolonsOrTabsImportsAsTheCommaTable) {
  const std::string dir = MakeTempDir("batch_import_separator");
  WriteFileBytes(dir + "/comma.csv", "size,kind\n1.5,a\n2.5,b\n3.5,a\n");
  // Here the comma is the decimal sign: "1,5" has to be read as 1.5 for the files to match those
  // of the comma table. No --separator is given, so the tool finds the semicolon itself.
  WriteFileBytes(dir + "/semicolon.csv", "size;kind\n1,5;a\n2,5;b\n3,5;a\n");
  WriteFileBytes(dir + "/tab.txt", "size\tkind\n1.5\ta\n2.5\tb\n3.5\ta\n");
  ASSERT_EQ(RunBatch(dir, {"import", "comma.csv", "comma"}).status, 0);
  const ShellRun found = RunBatch(dir, {"import", "semicolon.csv", "semicolon"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.err, "");
  const ShellRun given = RunBatch(dir, {"import", "tab.txt", "tab", "--separator", "tab"});
  EXPECT_EQ(given.status, 0) << given.err;
  for (const char* folder : {"semicolon", "tab"}) {
    for (const char* file : {"/data/info.txt", "/data/data.txt"}) {
      EXPECT_EQ(ReadFileBytes(dir + "/" + folder + file), ReadFileBytes(dir + "/comma" + file))
          << folder << file;
    }
  }
  // A separator the table does not use, and one that is none.
  const ShellRun wrong = RunBatch(dir, {"import", "semicolon.csv", "x", "--separator", ","});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("semicolon.csv:2: too many fields: 2 where the header names 1 (is the "
                           "table separated by \";\"?)"),
            std::string::npos)
      << wrong.err;
  const ShellRun bad = RunBatch(dir, {"import", "comma.csv", "x", "--separator", "|"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("malformed import --separator: | (\",\", \";\" or tab)"), std::string::npos)
      << bad.err;
}

TEST(BatchImportTest, LabelsInAnyScriptReachTheOutputsAsTheTableHasThem) {
  const std::string dir = MakeTempDir("batch_import_utf8");
  // The literal is broken before "d" because d is a hex digit and would otherwise be read as part
  // of the escape \xB3.
  WriteFileBytes(dir + "/cities.csv",
                 "city,kind\n" "Malm\xC3\xB6,s\xC3\xB8\n" "Krak\xC3\xB3w,\xC5\x82\xC4\x85ka\n"
                 "\xC5\x81\xC3\xB3""d\xC5\xBA,\xC5\x82\xC4\x85ka\n" "Malm\xC3\xB6,s\xC3\xB8\n");
  const ShellRun imported = RunBatch(dir, {"import", "cities.csv", "survey"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const ShellRun run = RunBatch(dir, {"--dir", "survey", "--clock", kClock, "tree", "classify",
                                      "training-error", "tree-picture", "tree.svg", "confusion"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The codebook opens with the UTF-8 byte order mark, and the class, the table's last column,
  // becomes Q1.
  EXPECT_EQ(ReadFileBytes(dir + "/survey/data/info.txt").rfind("\xEF\xBB\xBFQ1 kind\r\n", 0), 0u);
  const std::string svg = ReadFileBytes(dir + "/survey/tree.svg");
  for (const char* label : {"Malm\xC3\xB6", "Krak\xC3\xB3w", "\xC5\x81\xC3\xB3""d\xC5\xBA",
                            "\xC5\x82\xC4\x85ka"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label << "\n" << svg;
  }
  // Well-formed UTF-8 throughout, no byte taken as Latin-1 a second time.
  EXPECT_EQ(TextAsUtf8(svg, true), svg);
  // C3 and C5 are lead bytes in these labels. Read as Latin-1 and encoded again they would become
  // C3 83 and C3 85, pairs that no label here contains.
  EXPECT_EQ(svg.find("\xC3\x83"), std::string::npos);
  EXPECT_EQ(svg.find("\xC3\x85"), std::string::npos);
  EXPECT_NE(run.out.find("s\xC3\xB8"), std::string::npos) << run.out;
}

TEST(BatchImportTest, FilesThatCannotBeReadOrWrittenExitOneWithALine) {
  const std::string dir = MakeTempDir("batch_import_bad");
  WriteFileBytes(dir + "/bad.csv", "a,b\r\n1,x\r\n2\r\n");
  const ShellRun bad = RunBatch(dir, {"import", "bad.csv", "survey", "tree", "classify"});
  EXPECT_EQ(bad.status, 1);
  // A failed import ends the run: tree and classify print nothing, and the check below finds no
  // data file written.
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "zentrel-batch: bad.csv:3: too few fields: 1 where the header names 2\n");
  EXPECT_FALSE(FileExists(dir + "/survey/data/data.txt"));

  const ShellRun missing = RunBatch(dir, {"import", "none.arff", "survey"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "zentrel-batch: cannot read none.arff: No such file or directory\n");

  WriteFileBytes(dir + "/weather.csv", kWeather);
  // Unlike a failed import, a failed predictions command does not stop the session; the error is
  // kept for the exit status.
  const ShellRun unwritable =
      RunBatch(dir, {"import", "weather.csv", ".", "predictions", "no/such/folder/p.csv",
                     "tree", "training-error"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err,
            "zentrel-batch: cannot write no/such/folder/p.csv: No such file or directory\n");
  // The commands after it still ran.
  EXPECT_NE(unwritable.out.find("percent training error"), std::string::npos);

  // In order: no target folder, an import that is not the first command, an empty name in the
  // column list, and predictions without a file. No t.csv exists, so status 2 rather than 1 shows
  // that the words are refused before the table is opened.
  for (const Args& args : {Args{"import", "t.csv"}, Args{"tree", "import", "t.csv", "d"},
                           Args{"import", "t.csv", "d", "--columns", "a,,b"},
                           Args{"predictions"}}) {
    EXPECT_EQ(RunBatch(dir, args).status, 2) << args[0];
  }
}

// The test error of `classifier` after a 30 percent split, averaged over
// five frozen clocks.
double MeanTestError(const std::string& survey, const std::string& classifier) {
  double sum = 0;
  for (const char* ms : {"001", "123", "250", "377", "499"}) {
    const ShellRun run = RunBatch(survey, {"--clock", "2024-01-02 03:04:05." + std::string(ms),
                                           "split", "30", classifier, "test-error"});
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns a double.
    EXPECT_EQ(run.status, 0) << run.err;
    const size_t tab = run.out.find('\t');
    // The percentage follows the first tab, and atof stops at the space after it. Output without a
    // tab counts as 100 percent, so a lost result raises the mean by 20 points and does not pass
    // for a perfect score.
    sum += tab == std::string::npos ? 100.0 : std::atof(run.out.c_str() + tab + 1);
  }
  return sum / 5;
}

TEST(BatchImportTest, ClassicTablesClassifySensibly) {
  const std::string tables = PUBLIC_TABLES_DIR;
  // Only iris.csv is looked for; the other tables are taken to be there with it. Without it the
  // test is skipped and does not fail.
  if (!FileExists(tables + "/iris.csv")) {
    GTEST_SKIP() << "no public tables in " << tables
                 << ": scripts/fetch-tables could not fetch Debian's python3-sklearn";
  }
  const std::string dir = MakeTempDir("batch_import_public");
  // worstTreeError is a limit in percent that the mean must stay below. leftOutMessages is
  // compared only as zero or not zero: it tells whether the import may write to stderr, not how
  // many lines.
  struct Case {
    const char* table;
    double worstTreeError;
    size_t leftOutMessages;
  };
  for (const Case& c : {Case{"iris", 15.0, 0}, Case{"wine", 25.0, 0},
                        Case{"breast_cancer", 15.0, 1}}) {
    const std::string survey = dir + "/" + c.table;
    const ShellRun run = RunBatch(dir, {"import", tables + "/" + c.table + ".csv", survey});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.empty(), c.leftOutMessages == 0) << run.err;
    EXPECT_LT(MeanTestError(survey, "tree"), c.worstTreeError) << c.table;
  }
}

// A cross-validation's table without its time column, which no two runs share.
std::string WithoutTimes(const std::string& out) {
  std::string kept;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find("\r\n", start);
    // A last line without a line break is kept too: end moves to the end of the text, and start
    // then passes it and ends the loop.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    const size_t tab = line.rfind('\t');
    // The last cell goes whatever it holds, so the header loses "Time" as well. A line without a
    // tab, such as the title, stays whole.
    kept += (tab == std::string::npos ? line : line.substr(0, tab)) + "\n";
    start = end + 2;
  }
  return kept;
}

// The import's note of number bins: k nearest neighbours reads it in place
// of the labels, the same result where the two agree; a folder without the
// note, or with one that is not taken, reads the labels as before.
TEST(BatchImportTest, KnnTakesTheQuestionsOfNumberBinsFromTheImportsNote) {
  const std::string dir = MakeTempDir("batch_number_bins");
  std::string csv = "width,height,colour,class\n";
  // The remainders give a fixed, mixed table with two number columns and one of words. For r = 20:
  // width 3 * 0.5 = 1.5, height 260 % 29 = 28, red since 20 % 3 is 2, and small since 3 + 2 is not
  // over 9.
  for (int r = 0; r < 80; ++r) {
    csv += std::to_string(r % 17 * 0.5) + "," + std::to_string(r * 13 % 29) + "," +
           (r % 3 ? "red" : "blue") + "," + (r % 17 + r % 3 > 9 ? "big" : "small") + "\n";
  }
  WriteFileBytes(dir + "/t.csv", csv);
  ASSERT_EQ(RunBatch(dir, {"import", "t.csv", "s"}).status, 0);
  const std::string note = dir + "/s/data/number-bins.txt";
  // The fixed seed gives the three runs the same folds, so a difference in their tables could only
  // come from how the bins are read. Setting knn.k also names knn, which brings its row into the
  // table.
  const Args cv = {"--dir", "s", "--seed", "1", "--param", "knn.k=5", "cv", "10"};
  const ShellRun withNote = RunBatch(dir, cv);
  EXPECT_EQ(withNote.status, 0) << withNote.err;
  EXPECT_EQ(withNote.err, "");
  EXPECT_NE(withNote.out.find("k nearest neighbours (k=5)"), std::string::npos) << withNote.out;
  // Asserted, because with the note still in place the next run would compare the note with
  // itself.
  ASSERT_EQ(std::remove(note.c_str()), 0);
  const ShellRun without = RunBatch(dir, cv);
  EXPECT_EQ(without.err, "");
  EXPECT_EQ(WithoutTimes(without.out), WithoutTimes(withNote.out));
  // A note whose first line is not the expected heading is refused as a whole. That is reported on
  // stderr but is no failure: the status stays 0 and the labels are used.
  WriteFileBytes(note, "Q2 3\r\n");
  const ShellRun refused = RunBatch(dir, cv);
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.err,
            "data/number-bins.txt:1: not \"number bins of survey pair ID\"; the codebook's labels"
            " tell which questions hold numbers\n");
  EXPECT_EQ(WithoutTimes(refused.out), WithoutTimes(withNote.out));

  // An ARFF nominal {1,2,3} is no number: by the note the two records are
  // as far from the query's 1, and the later one is taken; by the labels,
  // as read without the note, the 2 is nearer.
  WriteFileBytes(dir + "/n.arff",
                 "@relation n\n@attribute level {1,2,3}\n@attribute class {a,b}\n"
                 "@data\n2,a\n3,b\n");
  ASSERT_EQ(RunBatch(dir, {"import", "n.arff", "n"}).status, 0);
  Args classify = {"--dir", "n", "--param", "knn.k=1", "knn", "query", "1"};
  // A query takes 13 answers; the table has one attribute, so the other twelve are NA.
  for (int j = 2; j <= 13; ++j) classify.push_back("NA");
  classify.push_back("classify");
  const ShellRun byNote = RunBatch(dir, classify);
  EXPECT_EQ(byNote.err, "");
  // The printed class tells which record was nearest: "2. b" is the record with level 3. By the
  // labels the distances from 1 are 1 and 2, so the record with level 2 wins and "1. a" is
  // expected below.
  EXPECT_NE(byNote.out.find("2. b"), std::string::npos) << byNote.out;
  ASSERT_EQ(std::remove((dir + "/n/data/number-bins.txt").c_str()), 0);
  const ShellRun byLabels = RunBatch(dir, classify);
  EXPECT_NE(byLabels.out.find("1. a"), std::string::npos) << byLabels.out;
}

}  // namespace
