// SPDX-License-Identifier: BSD-3-Clause
#include "shared/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/file_calls.h"
#include "shared/test_support/fault_sweep.h"
#include "shared/test_support/own_devices.h"
#include "shared/test_support/test_files.h"

// The test binary is linked with --wrap=fsync: every fsync of the library
// comes here first, and the test sees what was flushed and when.
namespace {

struct FsyncCall {
  std::string path;       // what the descriptor names
  std::string watchedBytes;  // the watched file's content at that moment
};

std::vector<FsyncCall> fsyncCalls;
std::string watchedPath;

std::string PathOfDescriptor(int fd) {
  char buffer[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fsync(int fd) {
  fsyncCalls.push_back({PathOfDescriptor(fd), ReadFileBytes(watchedPath)});
  return __real_fsync(fd);
}

namespace {

std::string Canonical(const std::string& path) {
  return std::filesystem::canonical(path).string();
}

TEST(ReplaceFileContentsTest, FlushesTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  WriteFileBytes(path, "old");
  watchedPath = path;
  fsyncCalls.clear();
  ASSERT_TRUE(ReplaceFileContents(path, {"ne", "w"}));
  ASSERT_EQ(fsyncCalls.size(), 2u);
  // First the new file, under its own name, while the old one is in place.
  EXPECT_EQ(Canonical(std::filesystem::path(fsyncCalls[0].path).parent_path()),
            Canonical(folder.Path()));
  EXPECT_NE(fsyncCalls[0].path, Canonical(path));
  EXPECT_EQ(fsyncCalls[0].watchedBytes, "old");
  // Then the folder, once the new file has taken the old one's name.
  EXPECT_EQ(fsyncCalls[1].path, Canonical(folder.Path()));
  EXPECT_EQ(fsyncCalls[1].watchedBytes, "new");
  watchedPath.clear();
}

TEST(ReplaceFileContentsTest, ALinkKeepsPointingAtTheReplacedFile) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.File("sub"));
  const std::string target = folder.File("target.txt");
  WriteFileBytes(target, "old");
  chmod(target.c_str(), 0640);
  // A relative link in another folder, and a link to that link.
  std::filesystem::create_symlink("../target.txt", folder.File("sub/link.txt"));
  std::filesystem::create_symlink("sub/link.txt", folder.File("outer.txt"));

  ASSERT_TRUE(ReplaceFileContents(folder.File("outer.txt"), {"new"}));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("outer.txt")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("sub/link.txt")));
  EXPECT_EQ(ReadFileBytes(target), "new");
  struct stat status;
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // Nothing is left beside either the links or the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            3);
}

TEST(ReplaceFileContentsTest, ALinkToAMissingFileCreatesItAndALoopIsRefused) {
  const TempFolder folder;
  std::filesystem::create_symlink("made.txt", folder.File("link.txt"));
  ASSERT_TRUE(ReplaceFileContents(folder.File("link.txt"), {"made"}));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.txt")));
  EXPECT_EQ(ReadFileBytes(folder.File("made.txt")), "made");

  std::filesystem::create_symlink("b", folder.File("a"));
  std::filesystem::create_symlink("a", folder.File("b"));
  EXPECT_FALSE(ReplaceFileContents(folder.File("a"), {"x"}));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("a")));
}

TEST(ReplaceFileContentsTest, APipeIsWrittenToNotReplaced) {
  const TempFolder folder;
  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(ReplaceFileContents(fifo, {"through", " the pipe"}));
  char buffer[64] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 16);
  EXPECT_STREQ(buffer, "through the pipe");
  close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// What a save by a user who may not write the file does, as seen from the
// file: 0 left alone, 1 replaced, 2 the check could not be made here.
int SaveOverAFileTheUserMayNotWrite(const std::string& folder) {
  const std::string path = folder + "/theirs.txt";
  WriteFileBytes(path, "theirs");
  chmod(path.c_str(), 0444);
  // Root may write any file: the save is made as a user who may not.
  const bool asRoot = geteuid() == 0;
  const pid_t child = fork();
  if (child == 0) {
    if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // The folder is the user's to write in, so a rename would pass.
    if (!ReplaceFileContents(folder + "/own.txt", {"own"})) _exit(2);
    _exit(ReplaceFileContents(path, {"mine"}) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return 2;
  if (WEXITSTATUS(status) == 0 && ReadFileBytes(path) != "theirs") return 1;
  return WEXITSTATUS(status);
}

TEST(ReplaceFileContentsTest, AFileTheUserMayNotWriteIsLeftAlone) {
  const TempFolder folder;
  // Another user must be able to reach and write in the folder.
  chmod(folder.Path().c_str(), 0777);
  const int outcome = SaveOverAFileTheUserMayNotWrite(folder.Path());
  if (outcome == 2) GTEST_SKIP() << "no unprivileged user can write in " << folder.Path();
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadFileBytes(folder.File("theirs.txt")), "theirs");
}

TEST(ReplaceFileContentsTest, AFolderOrAMissingFolderIsNoFile) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.File("inner"));
  EXPECT_FALSE(ReplaceFileContents(folder.File("inner"), {"x"}));
  EXPECT_FALSE(ReplaceFileContents(folder.File("missing/file.txt"), {"x"}));
  EXPECT_FALSE(ReplaceFileContents("", {"x"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Every file in `folder` but `keep`.
std::vector<std::string> OtherFiles(const std::string& folder, const std::string& keep) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != keep) names.push_back(name);
  }
  return names;
}

int callsUntilKill = 0;
void KillAtTheNthCall(FileCall) {
  if (--callsUntilKill == 0) raise(SIGKILL);
}

TEST(ReplaceFileContentsTest, AKillAtAnyStepLeavesTheOldOrTheNewFileAndNothingElseForGood) {
  int killed = 0;
  for (int n = 1;; ++n) {
    const TempFolder folder;
    const std::string path = folder.File("set.txt");
    WriteFileBytes(path, "old");
    const pid_t child = fork();
    if (child == 0) {
      callsUntilKill = n;
      SetFileCallObserver(KillAtTheNthCall);
      _exit(ReplaceFileContents(path, {"ne", "w"}) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string context = "killed at call " + std::to_string(n);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes == "old" || bytes == "new") << context << ": " << bytes;
    if (!WIFSIGNALED(status)) {
      EXPECT_EQ(bytes, "new");
      EXPECT_TRUE(OtherFiles(folder.Path(), "set.txt").empty()) << context;
      break;
    }
    ++killed;
    // Only a kill between naming the complete new file and the rename leaves
    // it, and the next replacement of the same file removes it.
    const std::vector<std::string> left = OtherFiles(folder.Path(), "set.txt");
    EXPECT_LE(left.size(), 1u) << context;
    for (const std::string& name : left) {
      EXPECT_EQ(name.rfind(std::string("set.txt") + TEMPORARY_INFIX, 0), 0u) << context;
      EXPECT_EQ(ReadFileBytes(folder.File(name)), "new") << context;
    }
    // A file of the user's that only looks like one is kept.
    WriteFileBytes(folder.File("set.txt.tmp-1-notes"), "mine");
    ASSERT_TRUE(ReplaceFileContents(path, {"again"})) << context;
    EXPECT_EQ(OtherFiles(folder.Path(), "set.txt"),
              std::vector<std::string>{"set.txt.tmp-1-notes"})
        << context;
    std::filesystem::remove(folder.File("set.txt.tmp-1-notes"));
  }
  EXPECT_GE(killed, 5);
}

// The seam's faults at every call of a replacement and of an append: the
// old bytes or the new ones, never a part, and a failure said exactly when
// the new bytes are not there; an append whose close failed after the
// whole entry went in says that instead.
TEST(FileFaultTest, EveryFailedCallLeavesTheOldBytesOrTheNewOnes) {
  int struck = 0;
  int closedAfterAppend = 0;
  for (int kind = 0; kind < FILE_CALL_KINDS; ++kind) {
    for (const int error : {ENOSPC, EIO, EINTR}) {
      for (long n = 1;; ++n) {
        const TempFolder folder;
        const std::string set = folder.File("set.txt");
        const std::string log = folder.File("log.txt");
        WriteFileBytes(set, "old");
        WriteFileBytes(log, "entry 1\r\n");
        InjectFileFault(static_cast<FileCall>(kind), n, error);
        const bool replaced = ReplaceFileContents(set, {"new ", "set"});
        const AppendOutcome appended = AppendFileContents(log, "entry 2\r\n");
        const bool hit = FileFaultStruck();
        InjectFileFault(FileCall::Open, 0, 0);
        const std::string context = std::string(FileCallName(static_cast<FileCall>(kind))) +
                                    " " + std::to_string(n) + " " + std::strerror(error);
        EXPECT_EQ(ReadFileBytes(set), replaced ? "new set" : "old") << context;
        const std::string logBytes = ReadFileBytes(log);
        EXPECT_EQ(logBytes, appended == AppendOutcome::NotAppended ? "entry 1\r\n"
                                                                   : "entry 1\r\nentry 2\r\n")
            << context;
        // Only a close can fail once the whole entry is in.
        if (appended == AppendOutcome::AppendedButNotClosed) {
          EXPECT_EQ(static_cast<FileCall>(kind), FileCall::Close) << context;
          EXPECT_EQ(errno, error) << context;
          ++closedAfterAppend;
        }
        EXPECT_TRUE(OtherFiles(folder.Path(), "set.txt").size() == 1) << context;
        if (!hit) break;
        ++struck;
      }
    }
  }
  std::printf("file faults injected into a replacement and an append: %d\n", struck);
  EXPECT_GT(struck, 20);
  // The append's close failed once for each error.
  EXPECT_EQ(closedAfterAppend, 3);
}

TEST(AppendFileContentsTest, AShortWriteIsCutBackAndAFileItMadeIsRemoved) {
  // A file size limit stands for the full disk: the write stops part of the way.
  const TempFolder folder;
  const std::string log = folder.File("log.txt");
  WriteFileBytes(log, std::string(4000, 'x'));
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const AppendOutcome appended = AppendFileContents(log, std::string(200, 'y'));
    const AppendOutcome made = AppendFileContents(folder.File("report.txt"), std::string(5000, 'z'));
    _exit(appended == AppendOutcome::NotAppended && made == AppendOutcome::NotAppended ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileBytes(log), std::string(4000, 'x'));
  EXPECT_FALSE(FileExists(folder.File("report.txt")));
}

// A device is written to where it is, directly or through a link, and
// stays the device it was.
TEST(AppendFileContentsTest, ADeviceThatRefusesWritesFailsAndAPipeWithNoReaderIsNoWait) {
  const TempFolder folder;
  const std::string device = folder.File("full");
  if (!MakeOwnDevice(OwnDevice::Full, device)) GTEST_SKIP() << "no device of the test's own here";
  ASSERT_EQ(symlink("full", folder.File("link").c_str()), 0);
  for (const std::string& path : {device, folder.File("link")}) {
    EXPECT_EQ(AppendFileContents(path, "entry"), AppendOutcome::NotAppended) << path;
    EXPECT_EQ(errno, ENOSPC) << path;
    EXPECT_FALSE(ReplaceFileContents(path, {"entry"})) << path;
    EXPECT_EQ(errno, ENOSPC) << path;
  }
  struct stat status;
  ASSERT_EQ(stat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_FALSE(HasTemporaryFile(folder.Path()));

  const std::string fifo = folder.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(AppendFileContents(fifo, "entry"), AppendOutcome::NotAppended);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(ReplaceFileContents(fifo, {"entry"}));
}

}  // namespace
