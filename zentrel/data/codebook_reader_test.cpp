// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/codebook_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "shared/text_file.h"

namespace {

using Answers = std::vector<std::string>;

// Runs the codebook reader on real files and checks the question texts, answer lists and statuses
// it gives back. The helper writes the bytes to a file in a temporary folder and reads them into
// the caller's codebook. That codebook must be a new one, because the reader appends to its answer
// lists.
CodebookStatus Read(const std::string& bytes, Codebook& codebook) {
  const std::string path = MakeTempDir("codebook") + "/info.txt";
  WriteFileBytes(path, bytes);
  return ReadCodebook(codebook, path);
}

TEST(CodebookReaderTest, ReadsQuestionBlocksWithTheirAnswerLines) {
  Codebook codebook;
  // The text mixes both kinds of line ending and stops without one, and none of this may show in
  // the stored lines.
  ASSERT_EQ(Read("Q1 INCOME\r\n1. Low\r\n2. High\r\n"
                 "Q2 KIDS\n0. None\nq lower case is an answer\n"
                 "Q3 EMPTY\n"
                 "Q4 \n1. Yes\n"
                 "Q5 LAST\n1. Only",
                 codebook),
            CodebookStatus::Read);
  EXPECT_EQ(codebook.questionTexts[0], "INCOME");
  EXPECT_EQ(codebook.answerLists[0], (Answers{"zeroNotUsed", "1. Low", "2. High"}));
  // A first answer beginning with 0 needs no placeholder, and only a capital Q starts a new
  // question.
  EXPECT_EQ(codebook.answerLists[1], (Answers{"0. None", "q lower case is an answer"}));
  // A question line followed directly by the next one keeps the placeholder alone.
  EXPECT_EQ(codebook.questionTexts[2], "EMPTY");
  EXPECT_EQ(codebook.answerLists[2], (Answers{"zeroNotUsed"}));
  // The space after Q4 is enough to make the line valid; the text after it is simply empty.
  EXPECT_EQ(codebook.questionTexts[3], "");
  EXPECT_EQ(codebook.answerLists[4], (Answers{"zeroNotUsed", "1. Only"}));
  EXPECT_EQ(codebook.questionTexts[5], "");
  EXPECT_TRUE(codebook.answerLists[5].empty());
}

TEST(CodebookReaderTest, LongLinesAreKeptWholeUpToTheLimitAndRefusedBeyondIt) {
  const std::string label = "1. " + std::string(2 * MAX_LINE_LENGTH, 'x');
  const std::string path = MakeTempDir("codebook_long") + "/info.txt";
  WriteFileBytes(path, "Q1 A\n" + label + "\r\n2. b\nQ2 B\n1. c\n");
  // A block of 2 bytes cuts nearly every line into parts, so the reader has to join them, while
  // the default size takes the usual path. The result must not depend on the block size.
  for (const size_t blockSize : {size_t{2}, size_t{333}, TextBlockReader::DEFAULT_BLOCK_SIZE}) {
    Codebook codebook;
    ASSERT_EQ(ReadCodebook(codebook, path, blockSize), CodebookStatus::Read);
    EXPECT_EQ(codebook.answerLists[0], (Answers{"zeroNotUsed", label, "2. b"}));
    EXPECT_EQ(codebook.questionTexts[1], "B");
  }

  const std::string limit(MAX_CODEBOOK_LINE_LENGTH, 'y');
  Codebook fits;
  // The line ending does not count towards the limit, so a line of exactly the limit is kept. It
  // begins with y and not 0, so it lands at position 1, behind the placeholder.
  ASSERT_EQ(Read("Q1 A\n" + limit + "\r\n", fits), CodebookStatus::Read);
  EXPECT_EQ(fits.answerLists[0][1].size(), MAX_CODEBOOK_LINE_LENGTH);
  Codebook tooLong;
  // One more y takes the third line a single byte over the limit, which is 16 * 1048576 =
  // 16777216.
  ASSERT_EQ(Read("Q1 A\n1. a\n" + limit + "y\nQ2 B\n", tooLong), CodebookStatus::LineTooLong);
  EXPECT_EQ(tooLong.longLineNumber, 3);
  EXPECT_EQ(CodebookErrorMessage(CodebookStatus::LineTooLong, tooLong.longLineNumber),
            "error info file format (line 3 is longer than 16777216 bytes)");
}

TEST(CodebookReaderTest, BlankLineEndsTheCodebook) {
  Codebook codebook;
  // The first line begins with 1 and not Q, yet it is read as a question, since only its space is
  // looked for. The blank line follows an answer and so ends the codebook without an error; the
  // same line straight after a question would give EmptyAnswer.
  ASSERT_EQ(Read("1 A\n1. a\n\nQ2 B\n1. b\n", codebook), CodebookStatus::Read);
  EXPECT_EQ(codebook.questionTexts[0], "A");
  EXPECT_EQ(codebook.questionTexts[1], "");
  EXPECT_TRUE(codebook.answerLists[1].empty());
}

TEST(CodebookReaderTest, BlocksBeyondTheFourteenthAreIgnoredUnchecked) {
  std::string text;
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) text += "Q" + std::to_string(k) + " T\n1. a\n";
  // This line has no space and would give NoSpaceInQuestion if it were read as a question. It only
  // ends the answers of the fourteenth block, after which the loop stops.
  text += "Q15NOSPACE\n";
  Codebook codebook;
  ASSERT_EQ(Read(text, codebook), CodebookStatus::Read);
  EXPECT_EQ(codebook.answerLists[13], (Answers{"zeroNotUsed", "1. a"}));
}

TEST(CodebookReaderTest, FormatErrorsAreReturnedWithTheirMessages) {
  struct Case {
    std::string text;
    CodebookStatus status;
    std::string message;
  };
  // The last case has no blank line: the end of the file reads as an empty line, so a question
  // with nothing after it gives the same error as one followed by a blank line.
  const std::vector<Case> cases = {
      {"Q1 A\n1. a\nQ2\n1. b\n", CodebookStatus::NoSpaceInQuestion,
       "error info file format (no space found in question)"},
      {"Q1 A\n\n", CodebookStatus::EmptyAnswer, "error info file format (empty string in answer)"},
      {"Q1 A\n1. a\nQ2 B", CodebookStatus::EmptyAnswer,
       "error info file format (empty string in answer)"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop because a failed read leaves its partial content behind, which
    // would mix with the next case.
    Codebook codebook;
    const CodebookStatus status = Read(c.text, codebook);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(CodebookErrorMessage(status), c.message);
  }
}

TEST(CodebookReaderTest, MissingFileLeavesEverythingEmpty) {
  Codebook codebook;
  // A file that cannot be opened is not a format error: the status is still Read, and the caller
  // has to look at openError to tell the two apart.
  EXPECT_EQ(ReadCodebook(codebook, MakeTempDir("no_codebook") + "/info.txt"),
            CodebookStatus::Read);
  for (const Answers& answers : codebook.answerLists) EXPECT_TRUE(answers.empty());
}

}  // namespace
