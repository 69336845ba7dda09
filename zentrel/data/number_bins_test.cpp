// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/number_bins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "shared/test_support/test_files.h"
#include "zentrel/data/survey_pair_marker.h"

namespace {

// Checks number bins notes by writing them into temporary folders, usually beside a pair marker,
// and reading them back against a small codebook built in memory. A note that is taken must give
// its counts and an empty problem. A refused one must give the exact problem text, and an absent
// one neither counts nor problem.
const std::string kId = "0123456789abcdef";

// Question 1 in 3 bins, question 2 in 10, question 3 of words.
AnswerLists SmallCodebook() {
  // The index is one below the number a note uses, so lists[1] is the note's Q2. ZERO_NOT_USED
  // fills code 0, which is why 3 bins make 4 entries, the size HoldsBins asks for.
  AnswerLists lists;
  lists[0] = {ZERO_NOT_USED, "1. low", "2. high"};
  lists[1] = {ZERO_NOT_USED, "1. 1 to 2", "2. 3", "3. 4 to 9"};
  lists[2] = {ZERO_NOT_USED};
  for (int bin = 1; bin <= 10; ++bin) lists[2].push_back(std::to_string(bin) + ". " + std::to_string(bin));
  lists[3] = {ZERO_NOT_USED, "1. red", "2. blue"};
  return lists;
}

// A data folder of its own with the marker of import kId and the note.
std::string FolderWith(const std::string& note, bool marker = true) {
  const std::string folder = MakeTempDir("number_bins") + "/data";
  std::filesystem::create_directories(folder);
  // The sizes 1 and 2 describe no real files here; ReadNumberBins takes only the id from the
  // marker and compares no sizes.
  if (marker) WriteFileBytes(folder + "/" + SURVEY_PAIR_MARKER, SurveyPairMarkerText(kId, 1, 2));
  WriteFileBytes(folder + "/" + NUMBER_BINS_FILE, note);
  return folder;
}

TEST(NumberBinsTest, TheImportsNoteReadsBackWithItsPair) {
  NumberBinCounts counts{};
  counts[1] = 3;
  counts[2] = 10;
  const std::string text = NumberBinsText(kId, counts);
  EXPECT_EQ(text, "number bins of survey pair 0123456789abcdef\r\nQ2 3\r\nQ3 10\r\n");
  // The second note has bare "\n" ends, its questions in reverse order and no end on its last
  // line, yet must give the same counts.
  for (const std::string& note : {text, std::string("number bins of survey pair 0123456789abcdef\nQ3 10\nQ2 3")}) {
    const NumberBinsReading reading = ReadNumberBins(FolderWith(note), SmallCodebook());
    EXPECT_EQ(reading.problem, "");
    ASSERT_TRUE(reading.counts.has_value());
    EXPECT_EQ(*reading.counts, counts);
  }
  // A note of no question: nothing is ordered.
  const NumberBinsReading none = ReadNumberBins(FolderWith(NumberBinsText(kId, {})), SmallCodebook());
  // A taken note without questions gives counts that are all zero, which is distinct from the
  // empty optional of a folder without a note.
  ASSERT_TRUE(none.counts.has_value());
  EXPECT_EQ(*none.counts, NumberBinCounts{});
}

TEST(NumberBinsTest, AFolderWithoutANoteHasNothingToSay) {
  const std::string folder = MakeTempDir("number_bins_none");
  const NumberBinsReading reading = ReadNumberBins(folder, SmallCodebook());
  EXPECT_FALSE(reading.counts.has_value());
  EXPECT_EQ(reading.problem, "");
}

TEST(NumberBinsTest, ANoteThatIsNotTakenSaysWhyInOneLine) {
  const std::string head = "number bins of survey pair " + kId + "\r\n";
  const std::string tail = "; the codebook's labels tell which questions hold numbers";
  struct Case {
    std::string note;
    bool marker;
    std::string problem;
  };
  // Reading stops at the first fault, so each note is sound up to the line its problem names. Q2
  // with 4 bins would need 5 entries and has 4; Q5 has an empty list, so even 1 bin fails.
  const Case cases[] = {
      {"", true, "data/number-bins.txt:1: not \"number bins of survey pair ID\""},
      {"Q2 3\r\n", true, "data/number-bins.txt:1: not \"number bins of survey pair ID\""},
      {head, false, "data/number-bins.txt:1: not the note of the pair that data/survey-pair names"},
      {"number bins of survey pair 0123456789abcdee\r\n", true,
       "data/number-bins.txt:1: not the note of the pair that data/survey-pair names"},
      {head + "Q2 3\r\nQ2 3\r\n", true, "data/number-bins.txt:3: Q2 twice"},
      {head + "Q2 4\r\n", true, "data/number-bins.txt:2: Q2 of data/info.txt does not hold 4 bins"},
      {head + "Q4 3\r\n", true, "data/number-bins.txt:2: Q4 of data/info.txt does not hold 3 bins"},
      {head + "Q5 1\r\n", true, "data/number-bins.txt:2: Q5 of data/info.txt does not hold 1 bins"},
  };
  for (const Case& c : cases) {
    const NumberBinsReading reading = ReadNumberBins(FolderWith(c.note, c.marker), SmallCodebook());
    EXPECT_FALSE(reading.counts.has_value()) << c.note;
    EXPECT_EQ(reading.problem, c.problem + tail) << c.note;
  }
  const std::string malformed = "data/number-bins.txt:2: not \"QN BINS\" (N 1 to 14, BINS 1 to 98)";
  // "Q2  3" splits at the first space, leaving a count that starts with a space. 4294967299 is
  // 2^32 + 3 and would wrap to 3 in 32 bits; SmallNumber refuses it by its length before computing
  // anything.
  for (const char* line : {"Q0 3", "Q15 3", "Q2 0", "Q2 99", "Q2 03", "Q2 +3", "Q2  3", "Q2 3 ",
                           "Q2", "q2 3", "Q 3", "Q2 3\t", "Q99999999999 3", "Q2 4294967299", ""}) {
    const NumberBinsReading reading =
        ReadNumberBins(FolderWith(head + line + "\r\n"), SmallCodebook());
    EXPECT_FALSE(reading.counts.has_value()) << line;
    EXPECT_EQ(reading.problem, malformed + tail) << line;
  }
}

TEST(NumberBinsTest, AHugeOrUnreadableNoteIsNotReadOn) {
  const std::string tail = "; the codebook's labels tell which questions hold numbers";
  // A sparse file of 2 GB: only its first few KiB are ever read.
  const std::string folder = FolderWith("number bins of survey pair " + kId + "\r\n");
  // The first line stays valid, so only the length can refuse this note: ReadNoteBytes stops at
  // 4097 bytes, one more than allowed, and that extra byte gives it away.
  std::filesystem::resize_file(folder + "/" + NUMBER_BINS_FILE, std::uintmax_t{2} << 30);
  NumberBinsReading reading = ReadNumberBins(folder, SmallCodebook());
  EXPECT_FALSE(reading.counts.has_value());
  EXPECT_EQ(reading.problem,
            "data/number-bins.txt: longer than a note of 14 questions can be" + tail);
  // A folder, or a pipe, in the note's place is refused at once.
  const std::string other = MakeTempDir("number_bins_kinds");
  // No marker is needed, as a note that cannot be opened is reported before the marker is read.
  std::filesystem::create_directories(other + "/" + NUMBER_BINS_FILE);
  reading = ReadNumberBins(other, SmallCodebook());
  EXPECT_FALSE(reading.counts.has_value());
  EXPECT_EQ(reading.problem, "data/number-bins.txt: cannot be read" + tail);
  const std::string piped = MakeTempDir("number_bins_pipe");
  // Nothing ever writes to this pipe, so an open for reading that blocks would hang the test.
  ASSERT_EQ(mkfifo((piped + "/" + NUMBER_BINS_FILE).c_str(), 0600), 0);
  reading = ReadNumberBins(piped, SmallCodebook());
  EXPECT_EQ(reading.problem, "data/number-bins.txt: cannot be read" + tail);
}

}  // namespace
