// SPDX-License-Identifier: BSD-3-Clause
// The charset an import writes its codebook in, and the reader's mark.
#include "zentrel/tables/codebook_charset.h"

#include <gtest/gtest.h>

#include "shared/test_support/test_files.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/text_charset.h"

namespace {

TEST(CodebookCharsetTest, Latin1WhereEveryLabelFitsItElseUtf8BehindTheMark) {
  const struct {
    const char* bytes;
    std::string written;
  } cases[] = {
      {"Q1 city\r\n1. Paris\r\n", "Q1 city\r\n1. Paris\r\n"},
      // UTF-8 whose characters fit Latin-1: the survey stays single-byte.
      {"Q1 city\r\n1. Malm\xC3\xB6\r\n2. \xC3\xA9t\xC3\xA9\r\n",
       "Q1 city\r\n1. Malm\xF6\r\n2. \xE9t\xE9\r\n"},
      {"Q1 city\r\n1. Malm\xC3\xB6\r\n2. \xC5\x81\xC3\xB3""d\xC5\xBA\r\n",
       "\xEF\xBB\xBFQ1 city\r\n1. Malm\xC3\xB6\r\n2. \xC5\x81\xC3\xB3""d\xC5\xBA\r\n"},
      {"Q1 \xE2\x82\xAC\r\n1. \xF0\x9F\x98\x80\r\n", "\xEF\xBB\xBFQ1 \xE2\x82\xAC\r\n1. \xF0\x9F\x98\x80\r\n"},
      // Not UTF-8 (a Latin-1 table, an overlong form, a lone surrogate): kept as it came.
      {"Q1 city\r\n1. Malm\xF6\r\n", "Q1 city\r\n1. Malm\xF6\r\n"},
      {"Q1 \xC0\xAF\r\n", "Q1 \xC0\xAF\r\n"},
      {"Q1 \xED\xA0\x80\r\n", "Q1 \xED\xA0\x80\r\n"},
      {"Q1 cut \xC3", "Q1 cut \xC3"},
  };
  for (const auto& c : cases) EXPECT_EQ(CodebookInItsCharset(c.bytes), c.written) << c.bytes;
}

TEST(CodebookCharsetTest, TheReaderTakesTheMarkAsUtf8AndKeepsTheTextsAsTheyAre) {
  const std::string dir = MakeTempDir("codebook_charset");
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"\xEF\xBB\xBFQ1 St\xC3\xA4""dte\r\n1. \xC5\x81\xC3\xB3""d\xC5\xBA\r\n", true},
      {"Q1 St\xE4""dte\r\n1. Malm\xF6\r\n", false},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir + "/info.txt", c.bytes);
    Codebook codebook;
    ASSERT_EQ(ReadCodebook(codebook, dir + "/info.txt"), CodebookStatus::Read);
    EXPECT_EQ(codebook.utf8, c.utf8);
    const std::string question = c.utf8 ? "St\xC3\xA4""dte" : "St\xE4""dte";
    EXPECT_EQ(codebook.questionTexts[0], question);
    EXPECT_EQ(codebook.answerLists[0].at(1), c.utf8 ? "1. \xC5\x81\xC3\xB3""d\xC5\xBA" : "1. Malm\xF6");
  }
}

TEST(TextCharsetTest, EitherKindBecomesWellFormedUtf8) {
  EXPECT_EQ(TextAsUtf8("Malm\xF6", false), "Malm\xC3\xB6");
  EXPECT_EQ(TextAsUtf8("Malm\xC3\xB6", true), "Malm\xC3\xB6");
  // A byte that starts no sequence in UTF-8 text is taken as Latin-1.
  EXPECT_EQ(TextAsUtf8("a\xC3(\xE2\x82", true), "a\xC3\x83(\xC3\xA2\xC2\x82");
}

}  // namespace
