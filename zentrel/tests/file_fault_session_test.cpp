// SPDX-License-Identifier: BSD-3-Clause
// A whole zentrel-batch session with each of its file calls made to fail in
// turn: the node dump keeps its old bytes or holds all its new ones, no
// temporary file is left, and a run that lost a file ends with status 1
// and says which.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shared/test_support/fault_sweep.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

const char kCodebook[] =
    "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 SEX\r\n1. Male\r\n2. Female\r\n"
    "Q3 KIDS\r\n0. None\r\n1. One\r\n2. Two\r\n";
const std::string kSession = ShellQuoted(ZENTREL_BATCH_PATH) +
                             " --clock '2024-01-02 03:04:05.678' split 30 tree classify nn "
                             "classify boost classify test-error";

void Prepare(const std::string& folder) {
  std::string data;
  for (int i = 0; i < 40; ++i) {
    data += std::to_string(1 + i % 2) + " " + std::to_string(1 + i % 3 % 2) + " " +
            std::to_string(i % 3) + "\r\n";
  }
  WriteFileBytes(folder + "/data/data.txt", data);
  WriteFileBytes(folder + "/data/info.txt", kCodebook);
  WriteFileBytes(folder + "/log.txt", "the old dump");
}

bool WholeDump(const std::string& bytes) {
  size_t lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines == 400 && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
}

TEST(ZentrelFileFaultTest, EveryFailingFileCallOfASessionLosesNothingAndIsSaid) {
  const TempFolder cleanFolder;
  Prepare(cleanFolder.Path());
  const ShellRun clean = RunShell("cd " + ShellQuoted(cleanFolder.Path()) + " && " + kSession,
                                  cleanFolder.Path());
  ASSERT_EQ(clean.status, 0) << clean.err;
  const std::string dump = ReadFileBytes(cleanFolder.File("log.txt"));
  ASSERT_GT(dump.size(), 20000u);

  int damaged = 0;
  const FaultSweepCounts counts = SweepFileFaults(
      Prepare, kSession,
      [&](const std::string& folder, const ShellRun& run, const std::string& fault) {
        const std::string bytes = ReadFileBytes(folder + "/log.txt");
        // A codebook that could not be read grows another tree: its dump
        // is another one, but whole, all 400 lines.
        const bool otherSession = run.err.find("cannot read") != std::string::npos;
        const bool whole = (bytes == "the old dump" || bytes == dump ||
                            (otherSession && WholeDump(bytes))) &&
                           !HasTemporaryFile(folder);
        EXPECT_TRUE(whole) << fault << ": the dump lost, torn or a part left behind";
        if (!whole) ++damaged;
        if (run.status == 0) {
          EXPECT_EQ(bytes, dump) << fault;
          EXPECT_EQ(run.out, clean.out) << fault;
        } else {
          EXPECT_EQ(run.status, 1) << fault;
          EXPECT_NE(run.err.find("zentrel-batch: cannot "), std::string::npos) << fault << ": "
                                                                              << run.err;
        }
      });
  std::printf("zentrel-batch session: %d file faults injected, %d survived unharmed, %d failed "
              "the run naming the file, %d left a file lost, torn or behind\n",
              counts.faults, counts.survived, counts.reported, damaged);
  EXPECT_EQ(counts.survived + counts.reported, counts.faults);
  EXPECT_GT(counts.faults, 20);
}

}  // namespace
