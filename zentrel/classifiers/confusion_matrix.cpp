// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/confusion_matrix.h"

#include "shared/c_format.h"
#include "zentrel/data/code_labels.h"

// Counts predictions by true class in one flat vector, then turns the counts into labelled cells
// and tab-separated text. Totals are summed from the cells at each call, so Add has no running
// sums to keep in step. MakeConfusionTable takes the codes to show from ConfusionCodesShown once
// and uses that list for both axes, which keeps cells and headers lined up; ConfusionText joins
// what it built. A negative classCount is taken as 0.
ConfusionMatrix::ConfusionMatrix(int classCount) : classCount(classCount < 0 ? 0 : classCount) {}

void ConfusionMatrix::Add(int trueClass, int predictedClass) {
  // A true class outside the codes is dropped and appears in no total, so Total() can be less than
  // the number of calls.
  if (trueClass < 0 || trueClass >= CODE_COUNT) return;
  // The 256 * 257 = 65792 cells are allocated at the first record kept; until then At and the
  // totals give 0.
  if (counts.empty()) counts.assign(static_cast<size_t>(CODE_COUNT * (CODE_COUNT + 1)), 0);
  const int column = predictedClass >= 0 && predictedClass < CODE_COUNT ? predictedClass : NO_CLASS;
  // A row is 257 cells wide, the last for NO_CLASS: true class 2 predicted as 5 lands in cell 2 *
  // 257 + 5 = 519, predicted as -1 in 2 * 257 + 256 = 770.
  ++counts[trueClass * (CODE_COUNT + 1) + column];
}

int ConfusionMatrix::RowTotal(int trueCode) const {
  int total = 0;
  for (int p = 0; p <= NO_CLASS; ++p) total += At(trueCode, p);
  return total;
}

int ConfusionMatrix::ColumnTotal(int predictedColumn) const {
  int total = 0;
  for (int t = 0; t < CODE_COUNT; ++t) total += At(t, predictedColumn);
  return total;
}

int ConfusionMatrix::Total() const {
  int total = 0;
  for (const int count : counts) total += count;
  return total;
}

std::string ConfusionClassLabel(const AnswerLists& answerLists, int code) {
  // Must come before the cast below, which would turn NO_CLASS (256) into 0 and give it the label
  // of class 0.
  if (code < 0 || code >= ConfusionMatrix::CODE_COUNT) return "other";
  return CodeLabel(answerLists, 0, static_cast<uint8_t>(code));
}

bool ConfusionRowShown(const ConfusionMatrix& matrix, const AnswerLists& answerLists, int code) {
  if (matrix.ColumnTotal(code) != 0) return true;
  // NO_CLASS has a column but no row, so it has to leave before RowTotal, which would read past
  // the last cell.
  if (code == ConfusionMatrix::NO_CLASS) return false;
  if (matrix.RowTotal(code) != 0) return true;
  if (code >= matrix.ClassCount()) return false;
  const std::vector<std::string>& classes = answerLists[0];
  // The size check comes first to keep the index in bounds. An empty class beyond the codebook's
  // lines is still shown; one whose line is ZERO_NOT_USED is not.
  return static_cast<size_t>(code) >= classes.size() || classes[code] != ZERO_NOT_USED;
}

std::vector<int> ConfusionCodesShown(const ConfusionMatrix& matrix,
                                     const AnswerLists& answerLists) {
  std::vector<int> shown;
  for (int c = 0; c <= ConfusionMatrix::NO_CLASS; ++c) {
    if (ConfusionRowShown(matrix, answerLists, c)) shown.push_back(c);
  }
  return shown;
}

namespace {

std::string UnpredictableNote(const ErrorRunConfusion& confusion) {
  const ConfusionMatrix& matrix = confusion.matrix;
  int beyond = 0;
  // With predictableCodes at its default of 256 the loop has nothing to add, and the note stays
  // empty.
  for (int t = confusion.predictableCodes; t < ConfusionMatrix::CODE_COUNT; ++t) {
    beyond += matrix.RowTotal(t);
  }
  if (beyond == 0) return "";
  return CFormat("%s predicts class codes 0 to %d only: %d of the %d %s records belong to "
                 "classes it cannot predict",
                 confusion.classifierName.c_str(), confusion.predictableCodes - 1, beyond,
                 matrix.Total(), confusion.forTest ? "test" : "training");
}

}  // namespace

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
  const std::vector<int> shown = ConfusionCodesShown(matrix, answerLists);
  for (const int p : shown) {
    table.columnHeaders.push_back(p == ConfusionMatrix::NO_CLASS ? "other" : CFormat("%d", p));
    table.columnLabels.push_back(ConfusionClassLabel(answerLists, p));
  }
  table.columnHeaders.push_back("total");
  table.columnLabels.push_back("total");
  for (const int t : shown) {
    if (t == ConfusionMatrix::NO_CLASS) continue;
    const int rowTotal = matrix.RowTotal(t);
    table.rowLabels.push_back(ConfusionClassLabel(answerLists, t));
    std::vector<std::string>& row = table.cells.emplace_back();
    for (const int p : shown) {
      const int count = matrix.At(t, p);
      // A class can be shown without having any true records, hence the guard against dividing by
      // 0. A count of 3 in a row of 8 gives "3 (37.5%)".
      const double percent = rowTotal == 0 ? 0.0 : 100.0 * count / rowTotal;
      row.push_back(CFormat("%d (%.1f%%)", count, percent));
    }
    row.push_back(CFormat("%d", rowTotal));
  }
  table.note = UnpredictableNote(confusion);
  return table;
}

std::string ConfusionText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists) {
  const ConfusionTable table = MakeConfusionTable(confusion, answerLists);
  std::string text = table.title + "\r\n";
  // An unmeasured table has nothing but its title, so the text ends there.
  if (!confusion.measured) return text;
  text += "true \\ predicted";
  for (const std::string& header : table.columnHeaders) text += "\t" + header;
  text += "\r\n";
  for (size_t r = 0; r < table.rowLabels.size(); ++r) {
    text += table.rowLabels[r];
    for (const std::string& cell : table.cells[r]) text += "\t" + cell;
    text += "\r\n";
  }
  if (!table.note.empty()) text += table.note + "\r\n";
  return text;
}
