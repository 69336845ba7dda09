#include "shared/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string TempPath(const char* name) {
  return std::string(::testing::TempDir()) + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

TEST(TextLineReaderTest, DropsBothLineEndsAndReadsEmptyAtTheEnd) {
  const std::string path = TempPath("lines.txt");
  WriteBytes(path, "one\r\ntwo\nthree\r\r\nlast");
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
  TextLineReader reader;
  EXPECT_FALSE(reader.Open(TempPath("no-such-dir/none.txt")));
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextFileWriterTest, EveryLineFeedReachesTheFileAsCarriageReturnLineFeed) {
  const std::string path = TempPath("written.txt");
  TextFileWriter writer;
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Create));
  EXPECT_TRUE(writer.Write("a\nb\r\nc"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\r\nc");

  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Append));
  EXPECT_TRUE(writer.Write("d\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\r\ncd\r\n");
}

}  // namespace
