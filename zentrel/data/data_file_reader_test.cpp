// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/data_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "shared/text_file.h"
#include "zentrel/data/data_file_reader_reference.h"

namespace {

// Tests ParseRecordLine on single strings, then ReadDataFile on files written to a temporary
// folder. The fixture covers where records end: an empty line, the end of the file, or a full slot
// array. The last groups vary the block size, since a line that does not fit a block is parsed in
// parts by other code than a whole line and must still store the same codes. ReadDataFileReference
// supplies the expected slots for the random files.
std::vector<int> Codes(const SurveyRecord& record) {
  return std::vector<int>(record.code, record.code + ATTRIBUTE_COUNT);
}

struct LineCase {
  std::string line;
  std::vector<int> codes;
};

// In the fourth case the leading space makes field 0 empty, 300 keeps its low 8 bits (300 - 256 =
// 44), -1 becomes 255, and x9 stores nothing. In the fifth, 4294967297 is 2^32 + 1 and so stores
// 1, while "NA" followed by a tab is not the exact text NA and has no number either.
TEST(ParseRecordLineTest, FieldsAreSplitAtEverySpaceAndReadAsDecimals) {
  const std::vector<LineCase> cases = {
      {"NA 99 na", {99, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1  2", {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"5", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {" 300 -1 12abc +7 \t8 x9", {0, 44, 255, 12, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"4294967297 1\t2 NA\t", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // A trailing space adds an empty fifteenth field; further fields have no room.
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const LineCase& c : cases) {
    SurveyRecord record{};
    ParseRecordLine(c.line, record);
    EXPECT_EQ(Codes(record), c.codes) << '"' << c.line << '"';
    EXPECT_EQ(record.enabled, 0);
  }
}

TEST(ParseRecordLineTest, UnreadableFieldsKeepWhatTheSlotHeld) {
  SurveyRecord record{};
  // A nonzero filling tells a field that was left alone from one that stored 0. The two spaces in
  // the line enclose an empty field, so the 3 lands in code[3].
  for (uint8_t& code : record.code) code = 7;
  record.enabled = 1;
  ParseRecordLine("na  x 3", record);
  EXPECT_EQ(Codes(record), (std::vector<int>{7, 7, 7, 3, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(record.enabled, 1);
}

class DataFileTest : public ::testing::Test {
 protected:
  // `capacity` must not exceed the 8 slots. The slots are not cleared between calls, so codes of
  // an earlier Read in the same test stay.
  DataFileResult Read(const std::string& bytes, int capacity = 8) {
    const std::string path = MakeTempDir("data_file") + "/data.txt";
    WriteFileBytes(path, bytes);
    return ReadDataFile(path, slots, capacity);
  }
  SurveyRecord slots[8]{};
};

// The line holding only "\r\n" counts as empty, so "6 6" is never parsed and slot 3 stays zero.
TEST_F(DataFileTest, ReadsUpToTheFirstEmptyLineWithEitherLineEnd) {
  const DataFileResult result = Read("1 2\r\n3 4\n5\r\n\r\n6 6\n");
  EXPECT_TRUE(result.opened);
  EXPECT_FALSE(result.truncated);
  ASSERT_EQ(result.recordCount, 3);
  EXPECT_EQ(slots[1].code[1], 4);
  EXPECT_EQ(slots[2].code[0], 5);
  EXPECT_EQ(slots[3].code[0], 0);
}

TEST_F(DataFileTest, LastLineNeedsNoLineEnd) {
  EXPECT_EQ(Read("1\n2").recordCount, 2);
  EXPECT_EQ(slots[1].code[0], 2);
}

TEST_F(DataFileTest, EmptyFileAndLeadingEmptyLineHoldNoRecords) {
  EXPECT_EQ(Read("").recordCount, 0);
  EXPECT_EQ(Read("\n1 2\n").recordCount, 0);
  EXPECT_TRUE(Read("").opened);
}

TEST_F(DataFileTest, StopsAtCapacityAndSaysSo) {
  const DataFileResult result = Read("1\n2\n3\n", 2);
  EXPECT_EQ(result.recordCount, 2);
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(slots[2].code[0], 0);
  // The empty line ends the loop before the capacity is compared, so a full table followed by it
  // is not truncated, whatever comes later.
  EXPECT_FALSE(Read("1\n2\n\n3\n", 2).truncated);
}

TEST_F(DataFileTest, ALineOfAnyLengthIsReadWhole) {
  // 70,000 zeros before a field's 5, and tabs before a number: read as "%d"
  // reads them, whatever the block the line is read in.
  const std::string longLine = std::string(70000, '0') + "5 " + std::string(70000, '\t') + "12 NA " +
                               std::string(70000, 'x') + " 7";
  // The first line has 210,010 characters. With blocks of 2 or 1000 bytes it goes through
  // LongRecordLine, and the second record shows that reading resumes exactly at the next line.
  for (const size_t blockSize : {size_t{2}, size_t{1000}, TextBlockReader::DEFAULT_BLOCK_SIZE}) {
    const std::string path = MakeTempDir("data_file") + "/data.txt";
    WriteFileBytes(path, longLine + "\r\n4 5\n");
    SurveyRecord read[2]{};
    const DataFileResult result = ReadDataFile(path, read, 2, blockSize);
    ASSERT_EQ(result.recordCount, 2) << blockSize;
    EXPECT_EQ(Codes(read[0]), (std::vector<int>{5, 12, 99, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << blockSize;
    EXPECT_EQ(Codes(read[1]), (std::vector<int>{4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }
}

// The block reader against the line reader it replaced, on files whose
// lines all fit the line reader: the same slots, count and flags, with
// blocks small enough to cut lines, fields and line ends anywhere.
TEST(DataFileDifferentialTest, BlocksReadAsTheLineReaderDid) {
  // Pieces join freely, so "N" and "A" can form NA, and "-" can precede a number. The space is
  // listed three times to be drawn more often, which gives lines more fields.
  const char* const pieces[] = {"1", "23", "300", "-1", "+7", "NA", "na", " ", " ", " ", "\t",
                                "\r", "\r\n", "\n", "x9", "0000000", "99999999999999999999",
                                "\v", "-", "N", "A"};
  // The fixed seed makes the same 300 files on each run, so the file number in a failure message
  // is enough to find the case again.
  std::mt19937 random(7);
  const std::string path = MakeTempDir("data_file_differential") + "/data.txt";
  for (int file = 0; file < 300; ++file) {
    std::string bytes;
    // At most 59 pieces of at most 20 characters make 1,180 bytes, so the 4096-byte block holds
    // any of these files in one piece.
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    WriteFileBytes(path, bytes);
    SurveyRecord expected[6]{};
    const DataFileResult reference = ReadDataFileReference(path, expected, 6);
    for (const size_t blockSize : {size_t{2}, size_t{3}, size_t{5}, size_t{16}, size_t{4096}}) {
      SurveyRecord read[6]{};
      const DataFileResult result = ReadDataFile(path, read, 6, blockSize);
      const std::string context = "file " + std::to_string(file) + ", block " +
                                  std::to_string(blockSize);
      ASSERT_EQ(result.recordCount, reference.recordCount) << context;
      ASSERT_EQ(result.truncated, reference.truncated) << context;
      // Comparing raw bytes is sound because SurveyRecord has no padding. It also covers the
      // enabled bytes and the slots past recordCount, which both readers must leave zero.
      ASSERT_EQ(std::memcmp(read, expected, sizeof read), 0) << context;
    }
  }
}

TEST(DataFileMissingTest, MissingFileIsNotOpened) {
  SurveyRecord slot{};
  const DataFileResult result = ReadDataFile(MakeTempDir("no_data") + "/data.txt", &slot, 1);
  EXPECT_FALSE(result.opened);
  EXPECT_EQ(result.recordCount, 0);
}

}  // namespace
