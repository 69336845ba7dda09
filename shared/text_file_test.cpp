#include "shared/text_file.h"

#include <gtest/gtest.h>

#include "shared/test_support/test_files.h"

namespace {

TEST(TextLineReaderTest, DropsBothLineEndsAndReadsEmptyAtTheEnd) {
  const TempFolder folder;
  const std::string path = folder.File("lines.txt");
  WriteFileBytes(path, "one\r\ntwo\nthree\r\r\nlast");
  TextLineReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_EQ(reader.ReadLine(), "three\r");
  EXPECT_EQ(reader.ReadLine(), "last");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextLineReaderTest, CutsLinesLongerThanTheBoundAndSkipsTheirRest) {
  const TempFolder folder;
  const std::string path = folder.File("long.txt");
  // Bound 4: lines of up to 4 bytes come whole whatever their line end.
  WriteFileBytes(path, "abcd\r\nabcdefgh\r\nab\nabcde\nwxyz\rq\nabcd\r\r\nlastlonger");
  TextLineReader reader(4);
  ASSERT_TRUE(reader.Open(path));
  for (const char* expected : {"abcd", "abcd", "ab", "abcd", "wxyz", "abcd", "last"}) {
    EXPECT_EQ(reader.ReadLine(), expected);
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextLineReaderTest, ALineWithoutLineFeedIsHeldToTheBound) {
  const TempFolder folder;
  const std::string path = folder.File("binary.bin");
  WriteFileBytes(path, std::string(3 * MAX_LINE_LENGTH + 7, '\0') + "\nnext");
  TextLineReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.ReadLine(), std::string(MAX_LINE_LENGTH, '\0'));
  EXPECT_EQ(reader.ReadLine(), "next");
}

TEST(TextLineReaderTest, ReadsAFirstLineWithinALimitOrRefusesIt) {
  const TempFolder folder;
  const std::string path = folder.File("header.txt");
  struct Case {
    const char* bytes;
    bool withinLimit;
    const char* line;
  };
  // A limit of 6: a line of 4 bytes and "\r\n", or a file that ends there.
  const Case cases[] = {
      {"head\r\nrest", true, "head"}, {"head\nrest", true, "head"},
      {"head", true, "head"},          {"headxy", true, "headxy"},
      {"headxyz", false, "headxy"},    {"head\r\r\n", false, "head\r\r"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    TextLineReader reader;
    ASSERT_TRUE(reader.Open(path));
    std::string line;
    EXPECT_EQ(reader.ReadLineWithin(6, &line), c.withinLimit) << c.bytes;
    EXPECT_EQ(line, c.line) << c.bytes;
  }
}

TEST(TextLineReaderTest, MissingFileDoesNotOpen) {
  const TempFolder folder;
  TextLineReader reader;
  EXPECT_FALSE(reader.Open(folder.File("no-such-dir/none.txt")));
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextFileWriterTest, EveryLineFeedReachesTheFileAsCarriageReturnLineFeed) {
  const TempFolder folder;
  const std::string path = folder.File("written.txt");
  TextFileWriter writer;
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Create));
  EXPECT_TRUE(writer.Write("a\nb\r\nc"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\r\nc");

  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Append));
  EXPECT_TRUE(writer.Write("d\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\r\ncd\r\n");
}

}  // namespace
