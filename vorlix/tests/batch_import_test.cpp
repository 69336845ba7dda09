// SPDX-License-Identifier: BSD-3-Clause
// vorlix-batch's import and export commands, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

using Args = std::vector<std::string>;

// Runs the tool with `folder` as its working directory, so the bare file names in `args`, and in
// the messages the tests compare, are relative to it.
ShellRun RunBatch(const std::string& folder, const Args& args) {
  return RunTool(folder, VORLIX_BATCH_PATH, args);
}

// One run imports, loads and exports in the order of its arguments, so the load reads the file the
// import has just written.
TEST(VorlixBatchImportTest, ATableBecomesATrainingSetTheOtherCommandsLoad) {
  TempFolder folder;
  WriteFileBytes(folder.File("t.csv"), "a,b,c\n0,0,x\n4,4,y\n2,3,z\n");
  // The order of the names sets the types: y becomes 1 and x becomes 2, although x comes first in
  // the table.
  const ShellRun run = RunBatch(folder.Path(), {"--size", "100x100", "import", "t.csv", "set.txt",
                                                "--classes", "y,x", "load", "set.txt", "export",
                                                "points.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "1 rows of other classes than \"y\" and \"x\" were left out\n");
  // Only the load speaks on standard output. The import's note on rows left out goes to standard
  // error, and the run still counts as a success.
  EXPECT_EQ(run.out, "training set loaded successfully...\r\n");
  // Row z is left out, so a and b run from 0 to 4 over pixels 5 to 80 across and 80 up to 5: (0,0)
  // becomes 5,80 and (4,4) becomes 80,5.
  EXPECT_EQ(ReadFileBytes(folder.File("points.csv")),
            "x,y,class,set\r\n5,80,2,train\r\n80,5,1,train\r\n");
}

TEST(VorlixBatchImportTest, FilesThatCannotBeReadOrWrittenExitOneWithALine) {
  TempFolder folder;
  WriteFileBytes(folder.File("t.csv"), "a,b,c\n0,0,x\n4,4,y\n");
  const ShellRun missing = RunBatch(folder.Path(), {"import", "none.csv", "set.txt", "clear"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vorlix-batch: cannot read none.csv: No such file or directory\n");
  EXPECT_FALSE(FileExists(folder.File("set.txt")));

  // A failed export does not end the run: the import after it is still tried, each failure gets
  // its own line, and the status is 1.
  const ShellRun unwritable =
      RunBatch(folder.Path(), {"export", "no/such/p.csv", "import", "t.csv", "no/set.txt"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err,
            "vorlix-batch: cannot write no/such/p.csv: No such file or directory\n"
            "vorlix-batch: cannot write no/set.txt: No such file or directory\n");

  // Wrong usage, which gives status 2 instead of 1: no output file, one class instead of two, an
  // option without its value, and an export without a path.
  for (const Args& args : {Args{"import", "t.csv"}, Args{"import", "t.csv", "o", "--classes", "a"},
                           Args{"import", "t.csv", "o", "--x"}, Args{"export"}}) {
    // The four cases have different numbers of arguments, so the count is enough to tell which one
    // failed.
    EXPECT_EQ(RunBatch(folder.Path(), args).status, 2) << args.size();
  }
}

TEST(VorlixBatchImportTest, RepeatedOrUnknownNamesAreRefusedAndSpacesAroundNamesTrimmed) {
  TempFolder folder;
  WriteFileBytes(folder.File("t.csv"), "a,b,kind\n0,0,x\n4,4,y\n2,3,z\n");
  struct Case {
    Args options;
    int status;
    std::string err;
  };
  // Names are matched by case, so "B" does not find column b. Spaces are trimmed from column names
  // and from each class after the split at the comma. A name given for two roles is refused, even
  // when it is a column of the table.
  const Case cases[] = {
      {{"--classes", "x,x"}, 1,
       "vorlix-batch: t.csv: the class \"x\" is named twice; the plane takes two different "
       "classes\n"},
      {{"--x", "a", "--y", "a"}, 1,
       "vorlix-batch: t.csv: the column \"a\" is named twice; x, y and the class take three "
       "different columns\n"},
      {{"--y", "b", "--class", "b"}, 1,
       "vorlix-batch: t.csv: the column \"b\" is named twice; x, y and the class take three "
       "different columns\n"},
      {{"--y", "B"}, 1,
       "vorlix-batch: t.csv: no column is named \"B\"; the columns are \"a\", \"b\", "
       "\"kind\"\n"},
      {{"--classes", "x , z"}, 0, "1 rows of other classes than \"x\" and \"z\" were left out\n"},
      {{"--x", " b ", "--y", "a", "--class", "kind ", "--classes", " y,x"}, 0,
       "1 rows of other classes than \"y\" and \"x\" were left out\n"},
  };
  for (const Case& c : cases) {
    Args args = {"--size", "100x100", "import", "t.csv", "set.txt"};
    // The options follow the import's two file names, where the command looks for them.
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Removes the file of the case before, so that its presence below speaks for this run alone.
    // With no such file, the call does nothing.
    std::filesystem::remove(folder.File("set.txt"));
    const ShellRun run = RunBatch(folder.Path(), args);
    EXPECT_EQ(run.status, c.status) << c.options[1];
    EXPECT_EQ(run.err, c.err);
    // A refused import writes nothing.
    EXPECT_EQ(FileExists(folder.File("set.txt")), c.status == 0) << c.options[1];
  }
}

// Tables the import refuses: a pipe (which would keep the import waiting), a
// folder, a header of empty fields beyond the record's bound, and a class
// the header declares and no row has. One line each, status 1, no file.
TEST(VorlixBatchImportTest, TablesRefusedExitOneWithALineAndWriteNothing) {
  TempFolder folder;
  // Nothing ever writes to these pipes, and a plain open for reading would block until something
  // did.
  ASSERT_EQ(mkfifo(folder.File("f.csv").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(folder.File("f.arff").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.File("d.csv").c_str(), 0700), 0);
  WriteFileBytes(folder.File("commas.csv"), std::string(1 << 20, ',') + "\n1,2,a\n");
  WriteFileBytes(folder.File("one.arff"),
                 "@attribute x numeric\n@attribute y numeric\n@attribute c {x,y}\n@data\n"
                 "1,2,x\n3,4,x\n");
  // The same rows as in one.arff, where the header also declares y. Both must be refused with the
  // same message, whatever the format.
  WriteFileBytes(folder.File("one.csv"), "x,y,c\n1,2,x\n3,4,x\n");
  const std::pair<std::string, std::string> cases[] = {
      {"f.csv", "cannot read f.csv: not a regular file"},
      {"f.arff", "cannot read f.arff: not a regular file"},
      {"d.csv", "cannot read d.csv: not a regular file"},
      {"commas.csv", "commas.csv:1: the record is longer than 65536 bytes"},
      {"one.arff", "one.arff: the class column \"c\" holds fewer than two values"},
      {"one.csv", "one.csv: the class column \"c\" holds fewer than two values"},
  };
  for (const auto& [table, line] : cases) {
    // The output name is the same for all cases, and none of them may create it.
    const ShellRun run = RunBatch(folder.Path(), {"import", table, "set.txt"});
    EXPECT_EQ(run.status, 1) << table;
    EXPECT_EQ(run.err, "vorlix-batch: " + line + "\n");
    EXPECT_FALSE(FileExists(folder.File("set.txt"))) << table;
  }
}

TEST(VorlixBatchImportTest, IrisPetalsSeparateTheirSpecies) {
  const std::string tables = PUBLIC_TABLES_DIR;
  // The tables are fetched separately, so without them the test is skipped and does not fail.
  if (!FileExists(tables + "/iris.csv")) {
    GTEST_SKIP() << "no public tables in " << tables
                 << ": scripts/fetch-tables could not fetch Debian's python3-sklearn";
  }
  TempFolder folder;
  const ShellRun run = RunBatch(
      folder.Path(), {"--clock", "2024-01-02 03:04:05.678", "import", tables + "/iris.csv",
                      "iris.txt", "--x", "petal length", "--y", "petal width", "--classes",
                      "versicolor,virginica", "load", "iris.txt", "test", "tree"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The third species makes up the 50 rows left out. Of the 100 flowers that stay, 20 share a
  // pixel with another, since many have equal petal sizes.
  EXPECT_EQ(run.err,
            "50 rows of other classes than \"versicolor\" and \"virginica\" were left out\n"
            "20 points lie on another point\n");
  const size_t at = run.out.find("test error = ");
  ASSERT_NE(at, std::string::npos) << run.out;
  // The text "test error = " is 13 characters long, so the number starts right after it, and stod
  // stops at the first character that is no part of it. The check sets an upper bound of 0.15 and
  // no exact value.
  EXPECT_LT(std::stod(run.out.substr(at + 13)), 0.15) << run.out;
}

}  // namespace
