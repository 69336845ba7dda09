// SPDX-License-Identifier: BSD-3-Clause
// The result tables the window copies and saves: their texts keep their
// columns whatever the cells hold, and the confusion matrix is headed by
// class labels on both axes.
#include "zentrel/ui/core/result_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultTableTest, CopiedAndSavedTextsKeepTheirColumns) {
  ResultTable table;
  table.header = {"Classifier", "Time"};
  table.rows = {{"a\tb", "1.000 ms"}, {"15,000 to 24,999", "say \"x\"\r\n"}};
  EXPECT_EQ(TabSeparatedText(table),
            "Classifier\tTime\na b\t1.000 ms\n15,000 to 24,999\tsay \"x\"  \n");
  EXPECT_EQ(CsvText(table), "Classifier,Time\r\na\tb,1.000 ms\r\n\"15,000 to 24,999\",\"say \"\"x\"\"\r\n\"\r\n");
  // A block clipped to the table, however far the bounds reach.
  EXPECT_EQ(TabSeparatedCells(table, 1, 1, 1, 1), "say \"x\"  \n");
  EXPECT_EQ(TabSeparatedCells(table, -3, -3, 9, 9), "a b\t1.000 ms\n15,000 to 24,999\tsay \"x\"  \n");
  EXPECT_EQ(TabSeparatedCells(table, 5, 0, 9, 1), "");
  // An empty table gives nothing to take away.
  EXPECT_EQ(TabSeparatedText(ResultTable{}), "");
  EXPECT_EQ(CsvText(ResultTable{}), "");
}

TEST(ResultTableTest, ConfusionMatrixNamesThePredictedClassesAsTheTrueOnes) {
  AnswerLists answers;
  answers[0] = {ZERO_NOT_USED, "1. low, or none", "2. high"};
  ErrorRunConfusion confusion;
  EXPECT_TRUE(ConfusionResultTable(confusion, answers).header.empty());
  confusion.measured = true;
  confusion.classifierName = "Tree";
  confusion.matrix = ConfusionMatrix(3);
  confusion.matrix.Add(1, 1);
  confusion.matrix.Add(1, 2);
  confusion.matrix.Add(2, 2);
  confusion.matrix.Add(2, -1);
  const ResultTable table = ConfusionResultTable(confusion, answers);
  EXPECT_TRUE(table.labelledRows);
  EXPECT_EQ(table.header, (std::vector<std::string>{"true \\ predicted", "1. low, or none", "2. high",
                                                    "other", "total"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1], (std::vector<std::string>{"2. high", "0 (0.0%)", "1 (50.0%)",
                                                     "1 (50.0%)", "2"}));
  EXPECT_EQ(CsvText(table).substr(0, CsvText(table).find("\r\n")),
            "true \\ predicted,\"1. low, or none\",2. high,other,total");
}

}  // namespace
