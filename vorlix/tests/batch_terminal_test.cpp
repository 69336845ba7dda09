// SPDX-License-Identifier: BSD-3-Clause
// vorlix-batch as command-line users expect it: --help and --version, and
// boosting progress on a terminal that never reaches a pipe or a file.
#include <gtest/gtest.h>

#include <string>

#include "shared/test_support/option_answers.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "shared/workbench_version.h"

namespace {

// Drives vorlix-batch through a shell and checks exit status, both output streams and the files it
// leaves. The first test covers option answers and error messages, and ends by checking that none
// of those calls started a run log. The second gives one command line to the program twice, in
// separate folders, through pipes and then on a terminal, and demands the same standard output and
// run log from both.
const std::string kTool = ShellQuoted(VORLIX_BATCH_PATH);

TEST(BatchOptionsTest, HelpAndVersionGoToStandardOutputAndExitZero) {
  const TempFolder folder;
  ExpectOptionAnswers(kTool, folder.Path(),
                      {
                          {"--help", "usage: vorlix-batch [--size WxH]"},
                          {"--size 3x --help", "usage: vorlix-batch [--size WxH]"},
                          {"--version", "vorlix-batch 2.0\n"},
                      });
  // Options come before the first command: after it, "--help" is a file.
  const ShellRun late = RunShell(kTool + " load --help save out.txt", folder.Path());
  // Status 1 stands for a file that could not be read; the unknown command below gives 2.
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.out, "");
  EXPECT_EQ(late.err,
            "vorlix-batch: cannot read --help: No such file or directory\nno points to add\n");
  // A word echoed in a message keeps the message on one line.
  const ShellRun control = RunTool(folder.Path(), VORLIX_BATCH_PATH, {"fro\nb\tx\001"});
  // The newline, tab and byte 1 must come back as the visible text \n, \t and \x01. Searching with
  // rfind from position 0 pins the message to the very start of the error output.
  EXPECT_EQ(control.status, 2);
  EXPECT_EQ(control.err.rfind("vorlix-batch: unknown command: fro\\nb\\tx\\x01\nusage: ", 0), 0u)
      << control.err;
  EXPECT_EQ(RunShell(kTool + " --version", folder.Path()).out,
            std::string("vorlix-batch 2.0\n") + WorkbenchPackageVersion() + "\n");
  const std::string help = RunShell(kTool + " --help", folder.Path()).out;
  for (const char* word : {"--clock", "grid FILE", "resize W H", "--version"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  // Nothing ran: no run log was started.
  EXPECT_FALSE(FileExists(folder.File("data/log.txt")));
}

TEST(BatchProgressTest, BoostingShowsOnATerminalOnlyAndLeavesTheOutputAsItWas) {
  if (!HaveTerminalRunner()) GTEST_SKIP() << "script(1) from bsdutils is not installed";
  const TempFolder piped;
  const TempFolder terminal;
  // The fixed clock gives both runs the same time stamps, without which their run logs could not
  // be compared byte for byte.
  const std::string arguments = " --size 60x40 --clock '2024-01-02 03:04:05.678' load " +
                                ShellQuoted(std::string(VORLIX_SAMPLES_DIR) + "/rings.vxt") +
                                " resize 60 40 test boost nn";

  const ShellRun pipedRun = RunShell("cd " + ShellQuoted(piped.Path()) + " && " + kTool +
                                     arguments, piped.Path());
  ASSERT_EQ(pipedRun.status, 0);
  EXPECT_EQ(pipedRun.err, "");
  // Two empty outputs would also be equal, so the comparison below needs proof that a run was
  // printed.
  ASSERT_NE(pipedRun.out.find("finihed"), std::string::npos);

  const std::string outFile = terminal.File("terminal-stdout");
  const ShellRun terminalRun = RunOnTerminal("cd " + ShellQuoted(terminal.Path()) + " && " +
                                             kTool + arguments, outFile, terminal.Path());
  ASSERT_EQ(terminalRun.status, 0);
  EXPECT_EQ(ReadFileBytes(outFile), pipedRun.out);
  EXPECT_EQ(ReadFileBytes(terminal.File("data/log.txt")), ReadFileBytes(piped.File("data/log.txt")));
  // The leading carriage return redraws the bar on one terminal line.
  EXPECT_NE(terminalRun.out.find("\rboosting [....................] 0/400"), std::string::npos)
      << terminalRun.out;
}

}  // namespace
