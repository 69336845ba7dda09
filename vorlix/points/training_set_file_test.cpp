// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/training_set_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "shared/file_calls.h"
#include "shared/test_support/own_devices.h"
#include "shared/test_support/test_files.h"

namespace {

// Checks how training-set lines are parsed, read from files and saved, on plain strings and on
// real files in a temporary folder. The table test hands each line straight to ParsePointLine. The
// reader tests write exact bytes, then call Open, ReadHeader and ReadPoint in that order, because
// ReadHeader uses up the first line. The saving tests compare the raw bytes on disk, so line ends
// count. The tests share no state: those that touch files each make their own TempFolder.
struct LineCase {
  const char* line;
  PointLineResult result;
  int x, y, type;
};

TEST(ParsePointLineTest, ReadsEachNumberAsPercentDDoes) {
  // In "7:1,3" the text before the comma is "7:1", whose scan stops at the colon and gives 7,
  // while the type is scanned from "1,3" and gives 1. For "1,2:258", 258 = 256 + 2 leaves 2, and
  // -1 has all low 8 bits set, which gives 255.
  const LineCase cases[] = {
      {"12,34:2", PointLineResult::Point, 12, 34, 2},
      {" 12, \t34: 2", PointLineResult::Point, 12, 34, 2},
      {"a,b:c", PointLineResult::Point, 0, 0, 0},
      {"7:1,3", PointLineResult::Point, 7, 3, 1},  // the colon is sought in the whole line
      {"-4,-2000000000:1", PointLineResult::Point, -4, -2000000000, 1},
      {"1,2:258", PointLineResult::Point, 1, 2, 2},  // the type keeps its low 8 bits
      {"1,2:-1", PointLineResult::Point, 1, 2, 255},
      {"5,5", PointLineResult::NoType, 0, 0, 0},
      {"55:1", PointLineResult::NoCoord, 0, 0, 0},
      {"", PointLineResult::End, 0, 0, 0},
  };
  for (const LineCase& c : cases) {
    PlanePoint point;
    ASSERT_EQ(ParsePointLine(c.line, &point), c.result) << c.line;
    // The point is written only for the result Point, so the zeros in the other rows are fillers
    // and are not compared.
    if (c.result != PointLineResult::Point) continue;
    EXPECT_EQ(point.x, c.x) << c.line;
    EXPECT_EQ(point.y, c.y) << c.line;
    EXPECT_EQ(point.type, c.type) << c.line;
  }
}

TEST(TrainingSetFileTest, WritesHeaderAndPointsWithoutAFinalLineEnd) {
  // The store holds two arrays of POINT_CAPACITY slots inside itself, so it goes on the heap and
  // not on the test's stack.
  const auto store = std::make_unique<PointStore>();
  store->AddPoint(1, 120, 45);
  store->AddPoint(2, 300, 200);
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  ASSERT_TRUE(WriteFileReplacing(path, TrainingSetText(*store)));
  // TrainingSetText separates lines with "\n" alone; the "\r" comes from the text-mode conversion
  // in WriteFileReplacing.
  EXPECT_EQ(ReadFileBytes(path), std::string(TRAINING_SET_HEADER) + "\r\n120,45:1\r\n300,200:2");
}

TEST(TrainingSetFileTest, ReaderStopsAtTheFirstEmptyLine) {
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  // "3,4:2" is a valid point, so an End before it can only come from the empty line, here one that
  // holds just "\r\n".
  WriteFileBytes(path, std::string(TRAINING_SET_HEADER) + "\n1,2:1\r\n\r\n3,4:2\n");
  TrainingSetReader reader;
  ASSERT_TRUE(reader.Open(path));
  ASSERT_TRUE(reader.ReadHeader());
  PlanePoint point;
  EXPECT_EQ(reader.ReadPoint(&point), PointLineResult::Point);
  EXPECT_EQ(reader.ReadPoint(&point), PointLineResult::End);
}

TEST(TrainingSetFileTest, HeaderIsReadWithEitherLineEndOrAtTheEndOfTheFile) {
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  const std::string header(TRAINING_SET_HEADER);
  // One "\r" before "\n" belongs to the line end; with "\r\r\n" the first "\r" stays in the line,
  // which then differs from the header.
  const std::pair<std::string, bool> cases[] = {
      {header, true},           {header + "\r\n1,2:1", true}, {header + "\n", true},
      {header + " ", false},    {header + "\r\r\n", false},  {header + "xx", false},
      {header.substr(1), false}, {"", false},
  };
  for (const auto& [bytes, accepted] : cases) {
    WriteFileBytes(path, bytes);
    TrainingSetReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.ReadHeader(), accepted) << bytes;
  }
}

TEST(TrainingSetFileTest, ADeviceIsRefusedAsAFileThatCannotBeOpened) {
  // Read, a zero device would give a first line that never ends.
  const TempFolder folder;
  if (!MakeOwnDevice(OwnDevice::Zero, folder.File("zero"))) {
    GTEST_SKIP() << "no device of the test's own here";
  }
  TrainingSetReader reader;
  EXPECT_FALSE(reader.Open(folder.File("zero")));
  EXPECT_EQ(errno, NOT_A_REGULAR_FILE);
}

TEST(TrainingSetFileTest, PointLinesOfAnyLengthAreReadWhole) {
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  // 70,000 zeros before x, spaces before the type's 34567 (low 8 bits: 7),
  // and a colon only after 70,000 bytes of y's text.
  const std::string padded = std::string(70000, '0') + "12,-0" + std::string(70000, '0') + "3x" +
                             std::string(70000, 'y') + ":" + std::string(70000, ' ') + "34567";
  // The last two lines fail for their missing separator, so their 70,000-digit numbers never reach
  // a point.
  const std::vector<std::pair<std::string, PointLineResult>> lines = {
      {padded, PointLineResult::Point},
      {std::string(70000, '7') + ":1", PointLineResult::NoCoord},
      {"1," + std::string(70000, '7'), PointLineResult::NoType},
  };
  for (const auto& [line, expected] : lines) {
    // The short point after the long line shows where reading resumes; it has no line end, so the
    // End that follows it comes from the end of the file.
    WriteFileBytes(path, std::string(TRAINING_SET_HEADER) + "\r\n" + line + "\r\n3,4:1");
    TrainingSetReader reader;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.ReadHeader());
    PlanePoint point;
    ASSERT_EQ(reader.ReadPoint(&point), expected);
    // ReadPoint collects a line that arrives in parts through LongPointLine; parsing the same text
    // in one piece must give the same result.
    PlanePoint whole;
    ASSERT_EQ(ParsePointLine(line, &whole), expected);
    if (expected == PointLineResult::Point) {
      EXPECT_EQ(point.x, 12);
      EXPECT_EQ(point.y, -3);
      // 34567 = 135 * 256 + 7, so the low byte is 7.
      EXPECT_EQ(point.type, 7);
      EXPECT_EQ(whole.x, point.x);
      EXPECT_EQ(whole.type, point.type);
    }
    // A bad line ends the load; the reader still goes on past it whole.
    ASSERT_EQ(reader.ReadPoint(&point), PointLineResult::Point);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(reader.ReadPoint(&point), PointLineResult::End);
  }
}

TEST(TrainingSetFileTest, ReaderOpensNoFolder) {
  const TempFolder folder;
  TrainingSetReader reader;
  EXPECT_FALSE(reader.Open(folder.Path()));
  EXPECT_FALSE(reader.Open(folder.File("missing.txt")));
}

TEST(TrainingSetFileTest, ReplacingKeepsTheOldFileUntilTheNewOneIsComplete) {
  const TempFolder folder;
  const std::string path = folder.File("set.txt");
  WriteFileBytes(path, "old");
  // New files commonly get 0644, so finding 0640 after the save shows that the old file's mode was
  // carried over.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileReplacing(path, "new\n"));
  EXPECT_EQ(ReadFileBytes(path), "new\r\n");
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  EXPECT_FALSE(WriteFileReplacing(folder.File("missing/set.txt"), "x"));
  // A folder in the way cannot be replaced: no file is left behind.
  const std::string blocked = folder.File("blocked");
  std::filesystem::create_directories(blocked + "/inner");
  EXPECT_FALSE(WriteFileReplacing(blocked, "x"));
  int entries = 0;
  // The iterator does not descend, so "inner" is not counted, but a temporary file left by either
  // failed save in this folder would be.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // set.txt and the folder
}

}  // namespace
