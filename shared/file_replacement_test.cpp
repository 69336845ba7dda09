#include "shared/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
