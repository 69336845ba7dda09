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
