// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/data/answer_lists.h"

// True class by predicted class over the records of one error run. Classes
// are the codes 0 .. classCount-1 of the class question; a record of any
// other code, and a prediction that is no class (none, or a tree marker),
// count under "other", the last row and column.
class ConfusionMatrix {
 public:
  ConfusionMatrix() = default;
  explicit ConfusionMatrix(int classCount);

  void Add(int trueClass, int predictedClass);

  int ClassCount() const { return classCount; }
  // Rows and columns: the classes, then "other".
  int Size() const { return classCount + 1; }
  int At(int trueRow, int predictedColumn) const { return counts[trueRow * Size() + predictedColumn]; }
  int RowTotal(int trueRow) const;
  int Total() const;

 private:
  int Index(int code) const { return code >= 0 && code < classCount ? code : classCount; }

  int classCount = 0;
  std::vector<int> counts = std::vector<int>(1, 0);
};

// The matrix of the last error run as the tools show it.
struct ErrorRunConfusion {
  // False before the first error run.
  bool measured = false;
  // The classifier's name and whether it ran over the test records.
  std::string classifierName;
  bool forTest = true;
  ConfusionMatrix matrix;
};

// The label of row `row`: its class's answer line, or the
// bare code where the codebook has none; "other" for the last row.
std::string ConfusionClassLabel(const AnswerLists& answerLists, int row, int classCount);

// Whether row and column `row` are worth showing: a class the codebook
// names, or any row or column that counted a record.
bool ConfusionRowShown(const ConfusionMatrix& matrix, const AnswerLists& answerLists, int row);

// The matrix as the tools show it: the cells "count (percent%)" of the
// rows and columns worth showing, with their labels.
struct ConfusionTable {
  std::string title;
  // The predicted classes' codes, "other", then "total".
  std::vector<std::string> columnHeaders;
  // The true classes' answer lines, "other".
  std::vector<std::string> rowLabels;
  // Per row: a cell per predicted class, then the row's total.
  std::vector<std::vector<std::string>> cells;
};
ConfusionTable MakeConfusionTable(const ErrorRunConfusion& confusion,
                                  const AnswerLists& answerLists);

// The matrix as text: a title line, a header of predicted classes, then a
// row per true class with counts and row percentages, tab separated, each
// line ending in "\r\n" as the output field's do.
std::string ConfusionText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists);
