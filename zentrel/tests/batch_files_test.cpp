// SPDX-License-Identifier: BSD-3-Clause
// What zentrel-batch does when its files are not what they should be: a
// full disk under the node dump, and every kind of input in place of the
// data file and the codebook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/test_support/input_kinds.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

// Gives zentrel-batch a sound survey of twelve records in a fresh folder, spoils one thing, and
// checks the exit status, the message and what is left on disk. One test limits how many bytes the
// tool may write, so that the node dump cannot be finished; the other replaces data.txt or
// info.txt with each kind of input in turn. Records and kCodebook must stay a valid pair, because
// the runs expected to exit 0 depend on them.
const char kCodebook[] = "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 SEX\r\n1. Male\r\n2. Female\r\n";

std::string Records() {
  std::string text;
  for (int i = 0; i < 12; ++i) text += i % 2 == 0 ? "1 1\r\n" : "2 2\r\n";
  return text;
}

// A limit of 0 means none: the default run below writes a dump of more than 20000 bytes.
ShellRun RunLimited(const std::string& folder, const std::vector<std::string>& args,
                    int limitBytes = 0) {
  return RunToolLimited(folder, ZENTREL_BATCH_PATH, args, limitBytes);
}

TEST(ZentrelBatchFilesTest, ANodeDumpThatDoesNotFitTheDiskLeavesTheOldOneAndFailsTheRun) {
  const TempFolder folder;
  WriteFileBytes(folder.File("data/data.txt"), Records());
  WriteFileBytes(folder.File("data/info.txt"), kCodebook);
  WriteFileBytes(folder.File("log.txt"), "the old dump\r\n");
  // The dump is 400 lines, far beyond 4,096 bytes.
  const ShellRun full = RunLimited(folder.Path(), {"tree", "classify"}, 4096);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "zentrel-batch: cannot write log.txt: File too large\n");
  EXPECT_NE(full.out.find("Classification Tree classifier finished"), std::string::npos);
  // The old dump must survive whole, neither cut short nor mixed with new lines.
  EXPECT_EQ(ReadFileBytes(folder.File("log.txt")), "the old dump\r\n");
  // The same survey without the limit succeeds, so the limit alone caused the failure. 400 lines
  // of about 54 bytes pass the 20000 checked next.
  EXPECT_EQ(RunLimited(folder.Path(), {"tree", "classify"}).status, 0);
  EXPECT_GT(ReadFileBytes(folder.File("log.txt")).size(), 20000u);
}

TEST(ZentrelBatchFilesTest, EveryKindOfInputIsReadOrRefusedAtOnce) {
  for (const char* file : {"data.txt", "info.txt"}) {
    const bool data = std::string(file) == "data.txt";
    for (const InputKind& kind : InputKinds()) {
      const TempFolder folder;
      WriteFileBytes(folder.File("data/data.txt"), Records());
      WriteFileBytes(folder.File("data/info.txt"), kCodebook);
      const std::string path = folder.File(std::string("data/") + file);
      // Only one of the two good files is replaced, so any refusal is due to that file.
      ASSERT_TRUE(MakeInput(kind.name, path, data ? Records() : kCodebook)) << kind.name;
      const ShellRun run = RunLimited(folder.Path(), {"tree", "classify"});
      const std::string context = std::string(file) + " as " + kind.name;
      // 124 is the status the timeout command gives when time runs out.
      ASSERT_NE(run.status, 124) << context << " hung";
      if (!kind.isFile) {
        EXPECT_EQ(run.status, 1) << context;
        EXPECT_EQ(run.err.rfind(std::string("zentrel-batch: cannot read data/") + file + ": ", 0),
                  0u)
            << context << ": " << run.err;
        // The first newline is also the last byte, so the message is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << context;
      } else if (kind.name == "sparse-2g" && !data) {
        // A first line of 2 GiB is more than a codebook line may hold.
        EXPECT_EQ(run.status, 255) << context;
        EXPECT_EQ(run.err, "error info file format (line 1 is longer than 16777216 bytes)\n");
      } else {
        EXPECT_EQ(run.status, 0) << context << ": " << run.err;
        EXPECT_EQ(run.err, "") << context;
      }
    }
  }
}

}  // namespace
