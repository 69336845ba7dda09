// SPDX-License-Identifier: BSD-3-Clause
// A whole vorlix-batch session with each of its file calls made to fail in
// turn: every file it writes keeps its old bytes or holds all its new ones,
// no run log entry is torn, no temporary file is left, and a run that lost
// a write ends with status 1 and says which file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/test_support/fault_sweep.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

const std::string kOldLog = "an old entry";
const char* const kTargets[] = {"set.txt", "plane.pgm", "plane.png"};
const std::string kReport = "data/logVorlix_2024_01_02_03_04_05.txt";

std::string Session(const std::vector<std::string>& runs) {
  std::string command = ShellQuoted(VORLIX_BATCH_PATH) +
                        " --size 120x90 --clock '2024-01-02 03:04:05.678'"
                        " add 1 10 10 add 2 60 50 add 1 20 60 add 2 90 20 add 1 30 30"
                        " save set.txt load set.txt test";
  for (const std::string& run : runs) command += " " + run;
  return command + " grid plane.pgm picture plane.png";
}

void Prepare(const std::string& folder) {
  WriteFileBytes(folder + "/data/log.txt", kOldLog);
  for (const char* target : kTargets) WriteFileBytes(folder + "/" + target, "old");
}

// What the session leaves without a fault, and each run's entry alone.
struct Clean {
  ShellRun run;
  std::vector<std::string> files;
  std::vector<std::string> entries;
  std::string report;
};

Clean RunClean() {
  Clean clean;
  std::string logSoFar = kOldLog;
  const std::vector<std::string> runs = {"nn", "tree", "boost"};
  for (size_t k = 1; k <= runs.size(); ++k) {
    const TempFolder folder;
    Prepare(folder.Path());
    clean.run = RunShell("cd " + ShellQuoted(folder.Path()) + " && " +
                             Session(std::vector<std::string>(runs.begin(), runs.begin() + k)),
                         folder.Path());
    const std::string log = ReadFileBytes(folder.File("data/log.txt"));
    clean.entries.push_back(log.substr(logSoFar.size()));
    logSoFar = log;
    clean.files.clear();
    for (const char* target : kTargets) clean.files.push_back(ReadFileBytes(folder.File(target)));
    clean.report = ReadFileBytes(folder.File(kReport));
  }
  return clean;
}

// True when `log` is the old log followed by some of the entries, in order.
bool WholeEntries(std::string log, const std::vector<std::string>& entries) {
  if (log.rfind(kOldLog, 0) != 0) return false;
  log.erase(0, kOldLog.size());
  for (const std::string& entry : entries) {
    if (log.rfind(entry, 0) == 0) log.erase(0, entry.size());
  }
  return log.empty();
}

TEST(VorlixFileFaultTest, EveryFailingFileCallOfASessionLosesNothingAndIsSaid) {
  const Clean clean = RunClean();
  ASSERT_EQ(clean.run.status, 0) << clean.run.err;
  ASSERT_EQ(clean.entries.size(), 3u);
  ASSERT_FALSE(clean.report.empty());

  int damaged = 0;
  const FaultSweepCounts counts = SweepFileFaults(
      Prepare, Session({"nn", "tree", "boost"}),
      [&](const std::string& folder, const ShellRun& run, const std::string& fault) {
        bool allNew = true;
        bool whole = true;
        for (size_t t = 0; t < std::size(kTargets); ++t) {
          const std::string bytes = ReadFileBytes(folder + "/" + kTargets[t]);
          whole = whole && (bytes == "old" || bytes == clean.files[t]);
          allNew = allNew && bytes == clean.files[t];
        }
        const std::string log = ReadFileBytes(folder + "/data/log.txt");
        const std::string report = ReadFileBytes(folder + "/" + kReport);
        whole = whole && WholeEntries(log, clean.entries) &&
                (report.empty() || report == clean.report) && !HasTemporaryFile(folder);
        EXPECT_TRUE(whole) << fault << ": a file lost, torn or left behind";
        if (!whole) ++damaged;
        allNew = allNew && log == kOldLog + clean.entries[0] + clean.entries[1] +
                               clean.entries[2] && report == clean.report;
        if (run.status == 0) {
          // Nothing was lost: the run may say nothing.
          EXPECT_TRUE(allNew) << fault;
          EXPECT_EQ(run.out, clean.run.out) << fault;
        } else {
          EXPECT_EQ(run.status, 1) << fault;
          EXPECT_NE(run.err.find("vorlix-batch: cannot "), std::string::npos) << fault << ": "
                                                                             << run.err;
        }
      });
  std::printf("vorlix-batch session: %d file faults injected, %d survived unharmed, %d failed "
              "the run naming the file, %d left a file lost, torn or behind\n",
              counts.faults, counts.survived, counts.reported, damaged);
  EXPECT_EQ(counts.survived + counts.reported, counts.faults);
  EXPECT_GT(counts.faults, 50);
}

}  // namespace
