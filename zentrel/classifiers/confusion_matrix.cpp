// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/confusion_matrix.h"

#include "shared/c_format.h"

// Counts predictions against true classes in one flat, row-major array and turns the counts into
// labelled cells and tab-separated text. The text is built from the cell table, so both show the
// same rows, columns and percentages. A negative class count is taken as 0, which leaves a single
// "other" cell. The array size reads this->classCount because the bare name is the unclamped
// parameter.
ConfusionMatrix::ConfusionMatrix(int classCount)
    : classCount(classCount < 0 ? 0 : classCount),
      counts(static_cast<size_t>((this->classCount + 1) * (this->classCount + 1)), 0) {}

// Both codes pass through Index, so one that is no class is counted instead of landing outside the
// array: with 3 classes, Add(1, 7) raises counts[1 * 4 + 3].
void ConfusionMatrix::Add(int trueClass, int predictedClass) {
  ++counts[Index(trueClass) * Size() + Index(predictedClass)];
}

int ConfusionMatrix::RowTotal(int trueRow) const {
  int total = 0;
  for (int p = 0; p < Size(); ++p) total += At(trueRow, p);
  return total;
}

int ConfusionMatrix::Total() const {
  int total = 0;
  for (const int count : counts) total += count;
  return total;
}

std::string ConfusionClassLabel(const AnswerLists& answerLists, int row, int classCount) {
  // Tested first, so an answer list longer than classCount cannot lend a line to the last row.
  if (row >= classCount) return "other";
  const std::vector<std::string>& answers = answerLists[0];
  if (static_cast<size_t>(row) < answers.size()) return answers[row];
  return CFormat("%d", row);
}

bool ConfusionRowShown(const ConfusionMatrix& matrix, const AnswerLists& answerLists, int row) {
  // Row and column are tested together, which keeps the shown table square: a class that was
  // predicted but never true still gets its row.
  for (int other = 0; other < matrix.Size(); ++other) {
    if (matrix.At(row, other) != 0 || matrix.At(other, row) != 0) return true;
  }
  if (row >= matrix.ClassCount()) return false;
  const std::vector<std::string>& classes = answerLists[0];
  // The size test guards the index into the answer list.
  return static_cast<size_t>(row) >= classes.size() || classes[row] != ZERO_NOT_USED;
}

ConfusionTable MakeConfusionTable(const ErrorRunConfusion& confusion,
                                  const AnswerLists& answerLists) {
  ConfusionTable table;
  if (!confusion.measured) {
    table.title = "Confusion matrix: no error run yet";
    return table;
  }
  const ConfusionMatrix& matrix = confusion.matrix;
  table.title = CFormat("Confusion matrix of %s, %d %s records (rows true, columns predicted)",
                        confusion.classifierName.c_str(), matrix.Total(),
                        confusion.forTest ? "test" : "training");
  std::vector<int> shown;
  for (int c = 0; c < matrix.Size(); ++c) {
    if (ConfusionRowShown(matrix, answerLists, c)) shown.push_back(c);
  }
  for (const int p : shown) {
    table.columnHeaders.push_back(p < matrix.ClassCount() ? CFormat("%d", p) : "other");
  }
  table.columnHeaders.push_back("total");
  for (const int t : shown) {
    const int rowTotal = matrix.RowTotal(t);
    table.rowLabels.push_back(ConfusionClassLabel(answerLists, t, matrix.ClassCount()));
    std::vector<std::string>& row = table.cells.emplace_back();
    for (const int p : shown) {
      const int count = matrix.At(t, p);
      // The share is of the true class: 3 of a row's 4 records give "3 (75.0%)". A row can be
      // shown without records of its own, hence the zero test.
      const double percent = rowTotal == 0 ? 0.0 : 100.0 * count / rowTotal;
      row.push_back(CFormat("%d (%.1f%%)", count, percent));
    }
    row.push_back(CFormat("%d", rowTotal));
  }
  return table;
}

std::string ConfusionText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists) {
  const ConfusionTable table = MakeConfusionTable(confusion, answerLists);
  std::string text = table.title + "\r\n";
  if (!confusion.measured) return text;
  text += "true \\ predicted";
  for (const std::string& header : table.columnHeaders) text += "\t" + header;
  text += "\r\n";
  for (size_t r = 0; r < table.rowLabels.size(); ++r) {
    text += table.rowLabels[r];
    for (const std::string& cell : table.cells[r]) text += "\t" + cell;
    text += "\r\n";
  }
  return text;
}
