// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/ordered_questions.h"

#include <gtest/gtest.h>

namespace {

// Question 1 in bins of numbers, question 2 of words that look like numbers
// (an ARFF nominal {1,2,3}), question 3 of words.
AnswerLists Lists() {
  AnswerLists lists;
  lists[0] = {ZERO_NOT_USED, "1. no", "2. yes"};
  lists[1] = {ZERO_NOT_USED, "1. 0.5 to 1", "2. 1.5", "3. 2 to 7"};
  lists[2] = {ZERO_NOT_USED, "1. 1", "2. 2", "3. 3"};
  lists[3] = {ZERO_NOT_USED, "1. red", "2. blue"};
  return lists;
}

TEST(OrderedQuestionsTest, TheNotedCodebookTakesItsQuestionsFromTheNote) {
  NumberBinCounts counts{};
  counts[1] = 3;
  const AnswerLists lists = Lists();
  NoteNumberBins(lists, counts);
  // The same codebook, copied as a comparison copies it, finds the note.
  const AnswerLists copy = lists;
  for (const AnswerLists* read : {&lists, &copy}) {
    const QuestionDistances distances = QuestionDistancesOf(*read);
    EXPECT_TRUE(distances.ordered[1]);
    EXPECT_FALSE(distances.ordered[2]);
    EXPECT_FALSE(distances.ordered[3]);
    EXPECT_EQ(distances.span[1], 2);
    EXPECT_DOUBLE_EQ(AnswerDistance(distances, 1, 1, 2), 0.5);
    EXPECT_DOUBLE_EQ(AnswerDistance(distances, 2, 1, 3), 1.0);
  }
  // Another codebook reads its labels.
  AnswerLists other = lists;
  other[3].push_back("3. green");
  EXPECT_TRUE(QuestionDistancesOf(other).ordered[2]);
  EXPECT_DOUBLE_EQ(AnswerDistance(QuestionDistancesOf(other), 2, 1, 3), 1.0);
  EXPECT_DOUBLE_EQ(AnswerDistance(QuestionDistancesOf(other), 2, 1, 2), 0.5);

  // A folder read without a note: the labels again, for the same codebook too.
  NoteNumberBins(lists, std::nullopt);
  const QuestionDistances labels = QuestionDistancesOf(lists);
  EXPECT_TRUE(labels.ordered[1]);
  EXPECT_TRUE(labels.ordered[2]);
  EXPECT_FALSE(labels.ordered[3]);
  EXPECT_EQ(labels.ordered, QuestionDistancesFromLabels(lists).ordered);
}

}  // namespace
