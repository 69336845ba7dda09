// SPDX-License-Identifier: BSD-3-Clause
#include "shared/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "shared/file_calls.h"
#include "shared/test_support/input_kinds.h"
#include "shared/test_support/test_files.h"

namespace {

// Exercises the line reader, the block reader and the text writer on files each test puts in its
// own folder. Input goes in as raw bytes, so the line ends a reader meets are exactly those in the
// literal, and the writer's output is compared byte for byte. The line reader is pressed on its
// length bound, the block reader on blocks smaller than its lines. A block reader's view lasts
// only until its next call, so the loops copy each part into a string before asking for another.
TEST(TextLineReaderTest, DropsBothLineEndsAndReadsEmptyAtTheEnd) {
  const TempFolder folder;
  const std::string path = folder.File("lines.txt");
  WriteFileBytes(path, "one\r\ntwo\nthree\r\r\nlast");
  TextLineReader reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  // Only one carriage return belongs to the line end: "three\r\r\n" loses "\r\n" and keeps the
  // first "\r".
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
  // "abcdefgh" is cut and its "efgh" dropped. "wxyz\rq" and "abcd\r\r\n" have a carriage return as
  // fifth byte that is not part of the line end, so it counts against the bound and goes with the
  // rest.
  for (const char* expected : {"abcd", "abcd", "ab", "abcd", "wxyz", "abcd", "last"}) {
    EXPECT_EQ(reader.ReadLine(), expected);
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextLineReaderTest, ALineWithoutLineFeedIsHeldToTheBound) {
  const TempFolder folder;
  const std::string path = folder.File("binary.bin");
  // The line is 196615 zero bytes; the reader keeps 65536 and must drop the other 131079 to find
  // "next".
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
  // "headxy" fills the limit exactly and passes because the file ends there, while "headxyz" goes
  // on. In "head\r\r\n" the line feed is the seventh byte, so the six bytes read keep both
  // carriage returns. The line is filled in even when the answer is false.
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
  // Reading after a failed open must behave like the end of a file.
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(TextFileWriterTest, EveryLineFeedReachesTheFileAsCarriageReturnLineFeed) {
  const TempFolder folder;
  const std::string path = folder.File("written.txt");
  TextFileWriter writer;
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Create));
  // The writer does not look at what stands before a line feed, so a "\r\n" in the text gains a
  // second carriage return.
  EXPECT_TRUE(writer.Write("a\nb\r\nc"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\r\nc");

  // The same writer opens again after Close. "c" was left without a line end, so the appended "d"
  // joins its line.
  ASSERT_TRUE(writer.Open(path, TextFileWriter::Mode::Append));
  EXPECT_TRUE(writer.Write("d\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(ReadFileBytes(path), "a\r\nb\r\r\ncd\r\n");
}

// Every kind of input in place of a file: a file is read, anything else is
// refused at once as a file that cannot be opened, by both readers.
TEST(TextReadersTest, EveryKindOfInputIsReadOrRefusedAtOnce) {
  const TempFolder folder;
  for (const InputKind& kind : InputKinds()) {
    const std::string path = folder.File(kind.name);
    ASSERT_TRUE(MakeInput(kind.name, path, "first\r\nsecond")) << kind.name;
    TextBlockReader blocks;
    TextLineReader lines;
    EXPECT_EQ(blocks.Open(path), kind.isFile) << kind.name;
    EXPECT_EQ(lines.Open(path), kind.isFile) << kind.name;
    if (!kind.isFile) {
      EXPECT_TRUE(errno == NOT_A_REGULAR_FILE || errno == ELOOP) << kind.name;
      continue;
    }
    std::string_view line;
    bool whole = false;
    if (kind.name == "regular") {
      ASSERT_TRUE(blocks.NextLine(&line, &whole));
      EXPECT_EQ(line, "first");
      ASSERT_TRUE(blocks.NextLine(&line, &whole));
      EXPECT_EQ(line, "second");
    }
    if (kind.name == "sparse-2g") {
      // Its first line is more than a block: a part, then the rest skipped.
      ASSERT_TRUE(blocks.NextLine(&line, &whole));
      EXPECT_FALSE(whole);
    }
    // Both lines of "regular" are taken by now; for a kind not named above this is the first call,
    // so such a file must give no line at all.
    EXPECT_FALSE(blocks.NextLine(&line, &whole)) << kind.name;
  }
}

TEST(TextBlockReaderTest, AFileThatShrinksOrGrowsWhileReadIsReadAsFarAsItGoes) {
  const TempFolder folder;
  const std::string path = folder.File("moving.txt");
  WriteFileBytes(path, "one\ntwo\n" + std::string(100, 'x') + "\nthree\n");
  TextBlockReader shrinking(16);
  ASSERT_TRUE(shrinking.Open(path));
  std::string_view line;
  bool whole = false;
  ASSERT_TRUE(shrinking.NextLine(&line, &whole));
  EXPECT_EQ(line, "one");
  ASSERT_EQ(truncate(path.c_str(), 20), 0);
  int lines = 1;
  while (shrinking.NextLine(&line, &whole)) ++lines;
  // The 20 bytes left are "one", "two" and twelve x, so at most three lines remain and "three"
  // must not turn up.
  EXPECT_LE(lines, 3);

  // What is added before the reader has met the end is read; the end, once
  // met, stays the end (as the C library's streams keep it).
  WriteFileBytes(path, "one\n" + std::string(40, 'x'));
  TextBlockReader growing(16);
  ASSERT_TRUE(growing.Open(path));
  ASSERT_TRUE(growing.NextLine(&line, &whole));
  EXPECT_EQ(line, "one");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next read.
  std::ofstream(path, std::ios::app) << "\ntwo";
  std::string x;
  ASSERT_TRUE(growing.NextLine(&line, &whole));
  // The step runs after the body, so the part that sets whole is still appended before the loop
  // ends.
  for (x = line; !whole; x += line) whole = growing.NextPart(&line);
  EXPECT_EQ(x, std::string(40, 'x'));
  ASSERT_TRUE(growing.NextLine(&line, &whole));
  EXPECT_EQ(line, "two");
  // "two" had no line feed, so the reader had to meet the end to hand it out; what is added now
  // comes too late.
  std::ofstream(path, std::ios::app) << "\nthree";
  EXPECT_FALSE(growing.NextLine(&line, &whole));
}

TEST(TextBlockReaderTest, LinesAndLineEndsAreTheSameInBlocksOfAnySize) {
  const TempFolder folder;
  const std::string path = folder.File("lines.txt");
  const std::string bytes = "a\r\n\r\nbc\rd\n" + std::string(40, 'e') + "\r\n\rf\r";
  WriteFileBytes(path, bytes);
  const std::vector<std::string> expected = {"a", "", "bc\rd", std::string(40, 'e'), "\rf\r"};
  // The longest line takes 42 bytes with its line end, so these sizes cover lines in parts and
  // lines whole, and some block edges fall between "\r" and "\n".
  for (size_t blockSize = 2; blockSize < 50; ++blockSize) {
    TextBlockReader reader(blockSize);
    ASSERT_TRUE(reader.Open(path));
    std::vector<std::string> read;
    std::string_view part;
    bool whole = false;
    while (reader.NextLine(&part, &whole)) {
      std::string line(part);
      while (!whole) {
        whole = reader.NextPart(&part);
        line += part;
      }
      read.push_back(line);
    }
    EXPECT_EQ(read, expected) << blockSize;
  }
}

}  // namespace
