// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch as command-line users expect it: --help and --version, and
// progress on a terminal that never reaches a pipe or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shared/test_support/option_answers.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "shared/workbench_version.h"

namespace {

const std::string kTool = ShellQuoted(ZENTREL_BATCH_PATH);
const std::string kClock = "--clock '2024-01-02 03:04:05.678'";

TEST(BatchOptionsTest, HelpAndVersionGoToStandardOutputAndExitZero) {
  const TempFolder folder;
  ExpectOptionAnswers(kTool, folder.Path(),
                      {
                          {"--help", "usage: zentrel-batch [--dir DIR]"},
                          {"--dir /no/such/folder --help", "usage: zentrel-batch [--dir DIR]"},
                          {"--clock x --version", "zentrel-batch 2.0\n"},
                          {"--version", "zentrel-batch 2.0\n"},
                      });
  // Options come before the first command: after it, a word is a command.
  const ShellRun late = RunShell(kTool + " classify --version", folder.Path());
  EXPECT_EQ(late.status, 2);
  EXPECT_EQ(late.out, "");
  EXPECT_EQ(late.err.rfind("zentrel-batch: unknown command: --version\n", 0), 0u);
  EXPECT_EQ(RunShell(kTool + " --version", folder.Path()).out,
            std::string("zentrel-batch 2.0\n") + WorkbenchPackageVersion() + "\n");
  const std::string help = RunShell(kTool + " --help", folder.Path()).out;
  for (const char* word : {"--clock", "split P", "training-error", "--version"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(BatchOptionsTest, ACommandLineItCannotTakeStillGetsTheShortUsageOnStandardError) {
  const TempFolder folder;
  const ShellRun run = RunShell(kTool + " frobnicate", folder.Path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("zentrel-batch: unknown command: frobnicate\nusage: ", 0), 0u);
  // A word echoed in a message keeps the message on one line.
  const ShellRun control = RunTool(folder.Path(), ZENTREL_BATCH_PATH, {"fro\nb\x7f"});
  EXPECT_EQ(control.status, 2);
  EXPECT_EQ(control.err.rfind("zentrel-batch: unknown command: fro\\nb\\x7f\nusage: ", 0), 0u)
      << control.err;
}

// A survey of forty records on which boosting trains several trees.
void WriteSurvey(const std::string& folder) {
  std::string data;
  for (int i = 0; i < 40; ++i) {
    data += std::to_string(1 + i % 2) + " " + std::to_string(1 + i % 3) + " " +
            std::to_string(i % 4 == 0 ? 1 : 2) + "\r\n";
  }
  WriteFileBytes(folder + "/data/data.txt", data);
  WriteFileBytes(folder + "/data/info.txt",
                 "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 AGE\r\n1. Young\r\n2. Middle\r\n3. Old\r\n"
                 "Q3 KIDS\r\n1. Some\r\n2. None\r\n");
}

TEST(BatchProgressTest, ShowsOnATerminalOnlyAndLeavesTheOutputAsItWas) {
  if (!HaveTerminalRunner()) GTEST_SKIP() << "script(1) from bsdutils is not installed";
  const TempFolder folder;
  WriteSurvey(folder.Path());
  const std::string command = kTool + " --dir " + ShellQuoted(folder.Path()) + " " + kClock +
                              " split 50 boost test-error tree training-error";

  const ShellRun piped = RunShell(command, folder.Path());
  ASSERT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  ASSERT_NE(piped.out, "");

  const std::string outFile = folder.File("terminal-stdout");
  const ShellRun terminal = RunOnTerminal(command, outFile, folder.Path());
  ASSERT_EQ(terminal.status, 0);
  EXPECT_EQ(ReadFileBytes(outFile), piped.out);
  // The bar is redrawn on one line: carriage returns, no line feeds of its own.
  EXPECT_NE(terminal.out.find("\r[...................."), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find("iteration 0"), std::string::npos) << terminal.out;
  EXPECT_NE(terminal.out.find("] 40/40"), std::string::npos) << terminal.out;
}

TEST(BatchProgressTest, CrossValidationShowsItsShareDoneInThousandths) {
  if (!HaveTerminalRunner()) GTEST_SKIP() << "script(1) from bsdutils is not installed";
  const TempFolder folder;
  WriteSurvey(folder.Path());
  const std::string command =
      kTool + " --dir " + ShellQuoted(folder.Path()) + " --seed 3 cv 4 2 scores";
  const ShellRun piped = RunShell(command, folder.Path());
  ASSERT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  const std::string outFile = folder.File("terminal-stdout");
  const ShellRun terminal = RunOnTerminal(command, outFile, folder.Path());
  ASSERT_EQ(terminal.status, 0);
  // The same title line; the times of the rows differ from run to run.
  const std::string title = piped.out.substr(0, piped.out.find("\r\n") + 2);
  EXPECT_EQ(ReadFileBytes(outFile).rfind(title, 0), 0u);
  EXPECT_NE(terminal.out.find("] 1000/1000"), std::string::npos) << terminal.out;
}

// Ctrl+C during a one-neighbour error run, the first of many: the run
// stops, nothing is printed, and the status is the shell's for an
// interrupt. The tool interrupts itself at the first check the run makes
// (WORKBENCH_INTERRUPT_AT), so the interrupt lands inside the run however
// fast the machine is.
TEST(BatchInterruptTest, SigintStopsALongRunWithStatus130AndPrintsNothing) {
  const TempFolder folder;
  std::filesystem::create_directory(folder.File("data"));
  const std::string sample = SAMPLE_SURVEY_DIR;
  WriteFileBytes(folder.File("data/info.txt"), ReadFileBytes(sample + "/info.txt"));
  WriteFileBytes(folder.File("data/data.txt"), ReadFileBytes(sample + "/data.txt"));
  const std::string tool = "cd " + ShellQuoted(folder.Path()) + " && " + kTool + " " + kClock +
                           " split 50 nn test-error";
  std::string more;
  for (int i = 0; i < 40; ++i) more += " test-error";
  const ShellRun interrupted = RunShell("export WORKBENCH_INTERRUPT_AT=1; " + tool + more, folder.Path());
  EXPECT_EQ(interrupted.status, 130) << interrupted.err;
  EXPECT_EQ(interrupted.out, "");
  // Uninterrupted, the first run prints its report.
  const ShellRun whole = RunShell(tool, folder.Path());
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find("test error calculation finished"), std::string::npos) << whole.out;
}

}  // namespace
