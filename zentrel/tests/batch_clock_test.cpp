// SPDX-License-Identifier: BSD-3-Clause
// The frozen clock of zentrel-batch takes only times that exist.

#include <gtest/gtest.h>

#include <string>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

// Runs zentrel-batch with --clock values that are well formed but name days no calendar has, and
// expects exit 2, a message quoting the value, no output and no log.txt. The year 2100 divides by
// 100 but not by 400, so it has no 29 February. The year 2000 divides by 400, so its leap day must
// be accepted and the split must run.
TEST(ZentrelBatchClockTest, ADateThatDoesNotExistIsRefusedBeforeAnythingRuns) {
  const TempFolder folder;
  WriteFileBytes(folder.File("data/data.txt"), "1 1\n2 2\n");
  WriteFileBytes(folder.File("data/info.txt"), "Q1 INCOME\n1. Low\n2. High\n");
  for (const char* clock : {"2023-02-31 10:00:00.000", "2100-02-29 00:00:00.000",
                            "2023-11-31 23:59:59.999"}) {
    const ShellRun run =
        RunTool(folder.Path(), ZENTREL_BATCH_PATH, {"--clock", clock, "tree", "classify"});
    EXPECT_EQ(run.status, 2) << clock;
    EXPECT_NE(run.err.find(clock), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("has no day"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(FileExists(folder.File("log.txt")));
  }
  const ShellRun leapDay = RunTool(folder.Path(), ZENTREL_BATCH_PATH,
                                   {"--clock", "2000-02-29 00:00:00.000", "split", "50"});
  EXPECT_EQ(leapDay.status, 0) << leapDay.err;
}

}  // namespace
