// SPDX-License-Identifier: BSD-3-Clause
// How vorlix-batch treats the files it writes and the clock it is given.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/test_support/own_devices.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

// Runs the built tool as a child process in a temporary folder and judges it by its exit status,
// its two output streams and the files it leaves. Failures are brought about from outside the
// tool: a file size limit it inherits, a file without write permission, a device that takes no
// data. Cases that need a device or a user the machine does not offer are skipped. Exit status 1
// stands for a file that could not be written, 2 for arguments that are refused.
class VorlixBatchFilesTest : public ::testing::Test {
 protected:
  // The tool runs inside the folder, so bare names in `args` mean files there.
  ShellRun Run(const std::vector<std::string>& args) {
    return RunTool(folder.Path(), VORLIX_BATCH_PATH, args);
  }
  // Counts direct entries, hidden ones too but not "." and "..", so a temporary file left behind
  // raises the number.
  int EntriesIn(const std::string& path) const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(path),
                                          std::filesystem::directory_iterator()));
  }
  TempFolder folder;
};

// Holds the size of files this process and its children write below
// `bytes`; a write beyond fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  // Both the limit and an ignored signal pass through fork and exec, which is how they reach the
  // tool. Only the soft limit is lowered: the hard one stays, so the destructor can raise it again
  // without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes first, so that the signal is still ignored for as long as the limit holds.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = SIG_DFL;
};

TEST_F(VorlixBatchFilesTest, AGridWriteThatFailsHalfWayLeavesTheOldImage) {
  WriteFileBytes(folder.File("plane.pgm"), "the old image");
  // Declared outside the block, so that the result outlives the limit and the checks run without
  // it.
  ShellRun run;
  {
    // The 100 x 100 picture needs 10,013 bytes.
    const FileSizeLimit limit(4096);
    run = Run({"--size", "100x100", "grid", "plane.pgm"});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("plane.pgm"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(folder.File("plane.pgm")), "the old image");
  // plane.pgm alone: no half-written copy.
  EXPECT_EQ(EntriesIn(folder.Path()), 1);
}

TEST_F(VorlixBatchFilesTest, AGridWrittenThroughALinkReplacesTheLinkedImage) {
  std::filesystem::create_directories(folder.File("images"));
  WriteFileBytes(folder.File("images/plane.pgm"), "the old image");
  // The link's target is relative and is resolved from the link's own folder.
  std::filesystem::create_symlink("images/plane.pgm", folder.File("latest.pgm"));
  const ShellRun run = Run({"--size", "3x2", "grid", "latest.pgm"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("latest.pgm")));
  // Six zero bytes follow the header, one for each pixel of the empty 3 x 2 plane.
  EXPECT_EQ(ReadFileBytes(folder.File("images/plane.pgm")),
            "P5\n3 2\n255\n" + std::string(6, '\0'));
}

TEST_F(VorlixBatchFilesTest, ASaveOverAFileTheUserMayNotWriteSaysSoAndKeepsIt) {
  WriteFileBytes(folder.File("theirs.txt"), "theirs");
  chmod(folder.File("theirs.txt").c_str(), 0444);
  // Root may write any file: the tool then runs as a user who may not, in a
  // folder that user may write in (so a rename over the file would pass).
  std::vector<std::string> command;
  if (geteuid() == 0) {
    chmod(folder.Path().c_str(), 0777);
    // Arguments of setpriv, which drops to user and group 65534 without further groups and then
    // starts the tool named last.
    command = {"--reuid=65534", "--regid=65534", "--clear-groups", VORLIX_BATCH_PATH};
  }
  const std::string tool = command.empty() ? VORLIX_BATCH_PATH : "setpriv";
  const auto run = [&](const std::vector<std::string>& args) {
    std::vector<std::string> all = command.empty() ? std::vector<std::string>() : command;
    all.insert(all.end(), args.begin(), args.end());
    return RunTool(folder.Path(), tool, all);
  };
  // A trial save to a new file. If that fails too, a refusal below would say nothing about the
  // file's own mode, so the test is skipped.
  if (run({"add", "1", "5", "5", "save", "own.txt"}).out !=
      "training set saved successfully...\r\n") {
    GTEST_SKIP() << "no user who may not write the file can save in " << folder.Path();
  }
  const ShellRun refused = run({"add", "1", "5", "5", "save", "theirs.txt"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "training set could not be saved\nvorlix-batch: cannot write theirs.txt: Permission "
            "denied\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(ReadFileBytes(folder.File("theirs.txt")), "theirs");
}

TEST_F(VorlixBatchFilesTest, ALogThatCannotReachStandardOutputFailsTheRun) {
  if (!MakeOwnDevice(OwnDevice::Full, folder.File("full"))) {
    GTEST_SKIP() << "no device of the test's own here";
  }
  // A shell is needed here to send standard output to the device.
  const ShellRun run = RunShell("cd " + ShellQuoted(folder.Path()) + " && " +
                                    ShellQuoted(VORLIX_BATCH_PATH) + " add 1 5 5 nn >full",
                                folder.Path());
  EXPECT_EQ(run.status, 1) << run.err;
}

TEST_F(VorlixBatchFilesTest, AClockDateThatDoesNotExistIsRefused) {
  for (const char* clock : {"2023-02-31 10:00:00.000", "2023-02-29 10:00:00.000",
                            "2023-04-31 10:00:00.000"}) {
    const ShellRun run = Run({"--clock", clock, "add", "1", "5", "5", "nn"});
    EXPECT_EQ(run.status, 2) << clock;
    EXPECT_NE(run.err.find(clock), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("has no day"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // A run of nn writes this log, so its absence shows that the clock was checked before any
    // command ran.
    EXPECT_FALSE(FileExists(folder.File("data/log.txt")));
  }
  // 2024 is a leap year, so the date refused for 2023 is accepted here.
  EXPECT_EQ(Run({"--clock", "2024-02-29 10:00:00.000", "add", "1", "5", "5"}).status, 0);
}

}  // namespace
