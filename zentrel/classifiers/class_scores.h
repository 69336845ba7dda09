// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/classifiers/confusion_matrix.h"

// One class's scores, from its row and column of the confusion matrix.
struct ClassScore {
  int code = 0;
  // Records of the class predicted as it, predictions of it, its records.
  int hits = 0;
  int predicted = 0;
  int records = 0;
  // hits / predicted and hits / records; absent where the divisor is 0,
  // and then taken as 0 in the averages and in F1.
  bool hasPrecision = false;
  bool hasRecall = false;
  double precision = 0.0;
  double recall = 0.0;
  // 2 P R / (P + R), 0 where both are 0.
  double f1 = 0.0;
};

// Every class code that occurs as a true or a predicted class, and the
// averages over them: macro (each class alike), weighted (by records).
struct ClassScores {
  std::vector<ClassScore> classes;
  double macroPrecision = 0.0;
  double macroRecall = 0.0;
  double macroF1 = 0.0;
  double weightedPrecision = 0.0;
  double weightedRecall = 0.0;
  double weightedF1 = 0.0;
  // Records classified correctly of all; predictions that are no class are wrong.
  double accuracy = 0.0;
  int total = 0;
};

ClassScores ScoresOf(const ConfusionMatrix& matrix);

// The scores as the tools show them: a header row, a row per class (its
// label, precision, recall, F1 with three decimals, "-" where absent, and
// its records), the two averages, and accuracy in the F1 column.
std::vector<std::vector<std::string>> ScoreCells(const ClassScores& scores,
                                                 const AnswerLists& answerLists);

// A title line, then the cells tab separated, each line ending in "\r\n".
std::string ScoresText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists);
