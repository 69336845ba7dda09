// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/data/answer_lists.h"

// True class by predicted class over the records of one error run: a row
// and a column for every class code 0 .. 255, so that no cell holds two
// codes, and a last column for predictions that are no class (none, or a
// tree marker), headed "other".
class ConfusionMatrix {
 public:
  static constexpr int CODE_COUNT = 256;
  static constexpr int NO_CLASS = CODE_COUNT;

  ConfusionMatrix() = default;
  // The codebook's first `classCount` classes are shown even where empty.
  explicit ConfusionMatrix(int classCount);

  // A prediction outside 0 .. 255 counts as no class.
  void Add(int trueClass, int predictedClass);

  int ClassCount() const { return classCount; }
  // `trueCode` 0 .. 255; `predictedColumn` 0 .. 255 or NO_CLASS.
  int At(int trueCode, int predictedColumn) const {
    return counts.empty() ? 0 : counts[trueCode * (CODE_COUNT + 1) + predictedColumn];
  }
  int RowTotal(int trueCode) const;
  int ColumnTotal(int predictedColumn) const;
  int Total() const;

 private:
  int classCount = 0;
  // Empty until the first record.
  std::vector<int> counts;
};

// The matrix of the last error run as the tools show it.
struct ErrorRunConfusion {
  // False before the first error run.
  bool measured = false;
  // The classifier's name and whether it ran over the test records.
  std::string classifierName;
  bool forTest = true;
  // The classes the classifier can predict: codes 0 .. predictableCodes-1.
  int predictableCodes = ConfusionMatrix::CODE_COUNT;
  ConfusionMatrix matrix;
};

// The label of class `code`: its answer line, "NA" for 99 without one, or
// the bare code where the codebook has none; "other" for NO_CLASS.
std::string ConfusionClassLabel(const AnswerLists& answerLists, int code);

// Whether the row and column of `code` are worth showing: a class among the
// codebook's first ClassCount() that it names, or any code that counted a
// record as true or predicted class. NO_CLASS only where it counted one.
bool ConfusionRowShown(const ConfusionMatrix& matrix, const AnswerLists& answerLists, int code);

// The codes shown, in order (NO_CLASS last, where shown).
std::vector<int> ConfusionCodesShown(const ConfusionMatrix& matrix, const AnswerLists& answerLists);

// The matrix as the tools show it: the cells "count (percent%)" of the
// rows and columns worth showing, with their labels.
struct ConfusionTable {
  std::string title;
  // The predicted classes' codes, "other", then "total".
  std::vector<std::string> columnHeaders;
  // The same columns by the predicted classes' answer lines, as the window
  // heads them, so that both axes name the classes alike.
  std::vector<std::string> columnLabels;
  // The true classes' answer lines.
  std::vector<std::string> rowLabels;
  // Per row: a cell per predicted class, then the row's total.
  std::vector<std::vector<std::string>> cells;
  // Where the classifier cannot predict some of the run's true classes, one
  // line saying how many records belong to them; empty otherwise.
  std::string note;
};
ConfusionTable MakeConfusionTable(const ErrorRunConfusion& confusion,
                                  const AnswerLists& answerLists);

// The matrix as text: a title line, a header of predicted classes, then a
// row per true class with counts and row percentages, tab separated, each
// line ending in "\r\n" as the output field's do; the note, if any, last.
std::string ConfusionText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists);
