// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/shell_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/test_support/test_files.h"

namespace {

TEST(ShellRunTest, CapturesOutsideTheFolderTheCommandWorksInAndGivesNoInput) {
  const TempFolder folder;
  const ShellRun run =
      RunTool(folder.Path(), "sh", {"-c", "echo out; echo err >&2; cat; ls -A; exit 3"});
  EXPECT_EQ(run.status, 3);
  // cat met the end of its input at once, and ls found the folder empty.
  EXPECT_EQ(run.out, "out\n");
  EXPECT_EQ(run.err, "err\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
