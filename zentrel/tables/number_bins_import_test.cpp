// SPDX-License-Identifier: BSD-3-Clause
// The import's note of the questions that hold number bins, against the
// labels that k nearest neighbours read before the note was written.
#include <gtest/gtest.h>

#include <string>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/number_bins.h"
#include "zentrel/tables/survey_import.h"

namespace {

struct Noted {
  Codebook codebook;
  NumberBinsReading note;
};

Noted ImportAndRead(const std::string& table, const std::string& folder) {
  Noted noted;
  const SurveyImportOutcome outcome = ImportSurvey(table, folder, {});
  EXPECT_TRUE(outcome.imported) << outcome.error;
  EXPECT_EQ(ReadCodebook(noted.codebook, folder + "/data/info.txt"), CodebookStatus::Read);
  noted.note = ReadNumberBins(folder + "/data", noted.codebook.answerLists);
  EXPECT_EQ(noted.note.problem, "") << table;
  EXPECT_TRUE(noted.note.counts.has_value()) << table;
  return noted;
}

// The note gives k nearest neighbours the very distances the labels gave.
void ExpectNoteAgreesWithLabels(const Noted& noted, const std::string& table) {
  if (!noted.note.counts) return;
  const AnswerLists& lists = noted.codebook.answerLists;
  const QuestionDistances fromNote = QuestionDistancesOf(lists, *noted.note.counts);
  const QuestionDistances fromLabels = QuestionDistancesFromLabels(lists);
  EXPECT_EQ(fromNote.ordered, fromLabels.ordered) << table;
  EXPECT_EQ(fromNote.span, fromLabels.span) << table;
}

TEST(NumberBinsImportTest, TheNoteAndTheLabelsAgreeOnAHandMadeTable) {
  const std::string dir = MakeTempDir("number_bins_import");
  // Many numbers (ten bins), few (a bin each), negative and decimal ones,
  // one with gaps, a column of words, the class of numbers (nine bins).
  std::string csv = "many,few,signed,gappy,colour,class\n";
  for (int r = 0; r < 60; ++r) {
    csv += std::to_string(r * 7 % 61) + "," + std::to_string(r % 3) + "," +
           std::to_string(-r * 0.25) + "," + (r % 4 == 0 ? "" : std::to_string(r % 5 * 100)) +
           "," + (r % 2 ? "red" : "blue") + "," + std::to_string(r % 12) + "\n";
  }
  WriteFileBytes(dir + "/hand.csv", csv);
  const Noted noted = ImportAndRead(dir + "/hand.csv", dir + "/hand");
  ASSERT_TRUE(noted.note.counts.has_value());
  EXPECT_EQ(*noted.note.counts, (NumberBinCounts{9, 10, 3, 10, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadFileBytes(dir + "/hand/data/" + NUMBER_BINS_FILE).substr(0, 27),
            "number bins of survey pair ");
  ExpectNoteAgreesWithLabels(noted, "hand.csv");

  // Words that read as numbers are no bins: the note says so, where the
  // labels of "1. 1", "2. 2" could not.
  WriteFileBytes(dir + "/nominal.arff",
                 "@relation n\n@attribute level {1,2,3}\n@attribute size numeric\n"
                 "@attribute class {a,b}\n@data\n1,0.5,a\n2,1.5,b\n3,2.5,a\n1,3.5,b\n");
  const Noted nominal = ImportAndRead(dir + "/nominal.arff", dir + "/hand");
  ASSERT_TRUE(nominal.note.counts.has_value());
  EXPECT_EQ(*nominal.note.counts, (NumberBinCounts{0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(QuestionDistancesFromLabels(nominal.codebook.answerLists).ordered[1]);
  EXPECT_FALSE(QuestionDistancesOf(nominal.codebook.answerLists, *nominal.note.counts).ordered[1]);

  // A table of words into the same folder: its own note, of no question.
  WriteFileBytes(dir + "/words.csv", "colour,class\nred,x\nblue,y\n");
  const Noted words = ImportAndRead(dir + "/words.csv", dir + "/hand");
  ASSERT_TRUE(words.note.counts.has_value());
  EXPECT_EQ(*words.note.counts, NumberBinCounts{});
}

TEST(NumberBinsImportTest, TheNoteAndTheLabelsAgreeOnThePublicTables) {
  const std::string tables = PUBLIC_TABLES_DIR;
  if (!FileExists(tables + "/iris.csv")) {
    GTEST_SKIP() << "no public tables in " << tables
                 << ": scripts/fetch-tables could not fetch Debian's python3-sklearn";
  }
  const std::string dir = MakeTempDir("number_bins_public");
  for (const char* table : {"iris", "wine", "breast_cancer"}) {
    const Noted noted = ImportAndRead(tables + "/" + table + ".csv", dir + "/" + table);
    ASSERT_TRUE(noted.note.counts.has_value());
    // Every kept column of these tables is numbers, the class words.
    EXPECT_EQ((*noted.note.counts)[0], 0) << table;
    for (int k = 1; k < ATTRIBUTE_COUNT; ++k) {
      if (noted.codebook.questionTexts[k] != UNUSED_QUESTION) {
        EXPECT_GT((*noted.note.counts)[k], 0) << table << " Q" << k + 1;
      }
    }
    ExpectNoteAgreesWithLabels(noted, table);
  }
}

}  // namespace
