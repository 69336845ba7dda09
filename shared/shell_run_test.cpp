// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/shell_run.h"

#include <gtest/gtest.h>

#include "shared/test_support/test_files.h"

namespace {

TEST(ShellRunTest, CapturesOutsideTheFolderTheCommandWorksIn) {
  // /proc takes no new file, not even from root.
  const ShellRun run = RunTool("/proc", "sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "out\n");
  EXPECT_EQ(run.err, "err\n");
  EXPECT_FALSE(FileExists("/proc/shell-stdout"));
}

}  // namespace
