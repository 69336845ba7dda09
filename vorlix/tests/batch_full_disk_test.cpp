// SPDX-License-Identifier: BSD-3-Clause
// What vorlix-batch does when its files cannot be written or read: a full
// disk under the run log, the boosting report and a save, a device that
// refuses writes, and every kind of input in place of a training set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/test_support/fault_sweep.h"
#include "shared/test_support/input_kinds.h"
#include "shared/test_support/own_devices.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

const std::string kSample = std::string(VORLIX_SAMPLES_DIR) + "/half_moons.vxt";
const std::string kClock = "2024-01-02 03:04:05.678";

ShellRun RunLimited(const std::string& folder, std::vector<std::string> args,
                    int limitBytes = 0) {
  // Put in front, because the clock option has to come before the commands.
  args.insert(args.begin(), {"--clock", kClock});
  return RunToolLimited(folder, VORLIX_BATCH_PATH, args, limitBytes);
}

TEST(VorlixBatchFullDiskTest, ARunLogEntryThatDoesNotFitIsLeftOutWholeAndFailsTheRun) {
  const TempFolder folder;
  // Leaves 96 bytes below the limit of 4096, too few for an entry, while the old text itself fits.
  const std::string old(4000, 'x');
  WriteFileBytes(folder.File("data/log.txt"), old);
  const ShellRun full = RunLimited(folder.Path(), {"load", kSample, "nn", "tree"}, 4096);
  EXPECT_EQ(full.status, 1);
  // Two algorithms run, yet one message is expected.
  EXPECT_EQ(full.err, "vorlix-batch: cannot write data/log.txt: No space left on device\n");
  EXPECT_EQ(ReadFileBytes(folder.File("data/log.txt")), old);
  // The log pane still shows both runs.
  EXPECT_NE(full.out.find("1-nearest neighbour algorithm --> finished"), std::string::npos);

  // A boosting report that does not fit is not left half-written.
  const TempFolder empty;
  // Made beforehand so that the folder can be listed below even if the run wrote nothing.
  std::filesystem::create_directories(empty.File("data"));
  const ShellRun boost = RunLimited(empty.Path(), {"load", kSample, "boost"}, 4096);
  EXPECT_EQ(boost.status, 1);
  EXPECT_NE(boost.err.find("cannot write data/logVorlix_"), std::string::npos) << boost.err;
  // The report's name is not fixed, so the test accepts log.txt alone instead of looking for a
  // particular file.
  for (const auto& entry : std::filesystem::directory_iterator(empty.File("data"))) {
    EXPECT_EQ(entry.path().filename(), "log.txt");
  }
}

// The log file's close fails once the whole entry is in (its only close):
// the entry is kept, and the run says the close failed, not the entry.
TEST(VorlixBatchFullDiskTest, AFailedCloseAfterAWholeEntryKeepsItAndSaysSo) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.File("data"));
  const ShellRun run = RunShell("cd " + ShellQuoted(folder.Path()) +
                                    " && WORKBENCH_FILE_FAULT='close 1 EIO' " +
                                    ShellQuoted(VORLIX_BATCH_PATH) + " add 1 5 5 add 2 50 50 nn",
                                folder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "vorlix-batch: cannot close data/log.txt after writing all of it: Input/output error\n");
  const std::string log = ReadFileBytes(folder.File("data/log.txt"));
  EXPECT_NE(log.find("1-nearest neighbour algorithm --> finished"), std::string::npos) << log;
}

TEST(VorlixBatchFullDiskTest, ADeviceThatRefusesWritesIsSaidOnceAndFailsTheRun) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.File("data"));
  if (!MakeOwnDevice(OwnDevice::Full, folder.File("full"))) {
    GTEST_SKIP() << "no device of the test's own here";
  }
  ASSERT_EQ(symlink("../full", folder.File("data/log.txt").c_str()), 0);
  const ShellRun run = RunLimited(folder.Path(), {"load", kSample, "nn", "tree", "nn"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vorlix-batch: cannot write data/log.txt: No space left on device\n");
}

TEST(VorlixBatchFullDiskTest, ASaveThatFailsSaysWhyAndFailsTheRun) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.File("in-the-way"));
  WriteFileBytes(folder.File("old.txt"), "old");
  const struct {
    std::string target;
    int limitBytes;
    std::string reason;
  } cases[] = {
      {"full", 0, "No space left on device"},
      {"in-the-way", 0, "Is a directory"},
      {"old.txt", 1024, "File too large"},
  };
  const bool haveDevice = MakeOwnDevice(OwnDevice::Full, folder.File("full"));
  for (const auto& c : cases) {
    if (c.target == "full" && !haveDevice) {
      std::printf("note: no device of the test's own here, a save to one is not tried\n");
      continue;
    }
    const ShellRun run = RunLimited(folder.Path(), {"load", kSample, "save", c.target}, c.limitBytes);
    EXPECT_EQ(run.status, 1) << c.target;
    EXPECT_EQ(run.err, "training set could not be saved\nvorlix-batch: cannot write " + c.target +
                           ": " + c.reason + "\n");
  }
  EXPECT_EQ(ReadFileBytes(folder.File("old.txt")), "old");
  EXPECT_FALSE(HasTemporaryFile(folder.Path()));
  // The device was written to, not replaced.
  struct stat device;
  EXPECT_TRUE(!haveDevice || (stat(folder.File("full").c_str(), &device) == 0 &&
                              S_ISCHR(device.st_mode)));

  // Root may write in any folder; the suite runs this once more as a user.
  if (geteuid() == 0) return;
  std::filesystem::create_directories(folder.File("read-only"));
  WriteFileBytes(folder.File("read-only/set.txt"), "old");
  chmod(folder.File("read-only").c_str(), 0555);
  const ShellRun run = RunLimited(folder.Path(), {"load", kSample, "save", "read-only/set.txt"});
  chmod(folder.File("read-only").c_str(), 0755);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "training set could not be saved\nvorlix-batch: cannot write read-only/set.txt: "
            "Permission denied\n");
  EXPECT_EQ(ReadFileBytes(folder.File("read-only/set.txt")), "old");
}

TEST(VorlixBatchFullDiskTest, EveryKindOfInputIsLoadedOrRefusedAtOnce) {
  const std::string set = ReadFileBytes(kSample);
  for (const InputKind& kind : InputKinds()) {
    // A new folder for each kind, so nothing made for one is in the way of the next.
    const TempFolder folder;
    const std::string path = folder.File("set.txt");
    ASSERT_TRUE(MakeInput(kind.name, path, set)) << kind.name;
    const ShellRun run = RunLimited(folder.Path(), {"load", "set.txt"});
    // 124 is the status the timeout command gives for a run it had to stop. A pipe or an endless
    // device could otherwise hold the tool for good.
    ASSERT_NE(run.status, 124) << kind.name << " hung";
    if (!kind.isFile) {
      EXPECT_EQ(run.status, 1) << kind.name;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(run.err.rfind("vorlix-batch: cannot read set.txt: ", 0), 0u) << kind.name;
      // The first line break is also the last character: the error is exactly one line.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << kind.name;
    } else if (kind.name == "regular") {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, "training set loaded successfully...\r\n");
    } else {
      // No header: the box of a file that is no training set.
      EXPECT_EQ(run.status, 0) << kind.name;
      EXPECT_EQ(run.err, "wrong training set file format\n") << kind.name;
    }
  }
}

}  // namespace
