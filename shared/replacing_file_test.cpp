/*
 * Runs WriteBytesReplacing on real files in a temporary folder, once to success and twice to
 * failure. The failures stop at different steps, the rename and the creation of the temporary
 * file, and the folder is then counted for leftovers.
 */
#include "shared/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "shared/test_support/test_files.h"

namespace {

TEST(ReplacingFileTest, ReplacesTheBytesUnchangedAndKeepsTheMode) {
  TempFolder folder;
  const std::string path = folder.File("image.bin");
  WriteFileBytes(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // The length is given because the bytes include a zero, at which a plain C string would end.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\n", 10);
  EXPECT_TRUE(WriteBytesReplacing(path, bytes));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ReplacingFileTest, AFailureLeavesTheOldFileAndNothingBeside) {
  TempFolder folder;
  const std::string target = folder.File("taken");
  std::filesystem::create_directory(target);  // a rename cannot replace a folder
  WriteFileBytes(target + "/inside", "kept");
  EXPECT_FALSE(WriteBytesReplacing(target, "new"));
  EXPECT_EQ(ReadFileBytes(target + "/inside"), "kept");
  EXPECT_FALSE(WriteBytesReplacing(folder.File("missing/file"), "new"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    ++entries;
  }
  // Only "taken" itself is left, so the temporary file of the failed rename is gone.
  EXPECT_EQ(entries, 1);
}

}  // namespace
