// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/class_scores.h"

#include "shared/c_format.h"

// Turns a confusion matrix, read with true classes as rows and predicted ones as columns, into
// per-class scores and averages, then into table cells and text. ScoresOf does all the arithmetic
// in two passes, since the averages need the number of classes that the first pass keeps.
// ScoreCells only formats those results, and ScoresText joins its cells into lines, so both show
// the same figures.
ClassScores ScoresOf(const ConfusionMatrix& matrix) {
  ClassScores scores;
  scores.total = matrix.Total();
  int hits = 0;
  for (int code = 0; code < ConfusionMatrix::CODE_COUNT; ++code) {
    ClassScore score;
    score.code = code;
    score.hits = matrix.At(code, code);
    score.predicted = matrix.ColumnTotal(code);
    score.records = matrix.RowTotal(code);
    // A code with an empty row and column is left out, so it does not enlarge the divisor of the
    // macro averages.
    if (score.predicted == 0 && score.records == 0) continue;
    hits += score.hits;
    score.hasPrecision = score.predicted > 0;
    score.hasRecall = score.records > 0;
    if (score.hasPrecision) score.precision = static_cast<double>(score.hits) / score.predicted;
    if (score.hasRecall) score.recall = static_cast<double>(score.hits) / score.records;
    // Without hits both terms are 0, and 0 / 0 would give a NaN that spreads into the averages.
    // With 2 hits, 4 predictions and 2 records, P is 0.5, R is 1 and F1 is 0.667.
    if (score.precision + score.recall > 0) {
      score.f1 = 2 * score.precision * score.recall / (score.precision + score.recall);
    }
    scores.classes.push_back(score);
  }
  if (scores.classes.empty()) return scores;
  const double classCount = static_cast<double>(scores.classes.size());
  for (const ClassScore& score : scores.classes) {
    scores.macroPrecision += score.precision / classCount;
    scores.macroRecall += score.recall / classCount;
    scores.macroF1 += score.f1 / classCount;
    if (scores.total > 0) {
      // The record counts cancel in the weighted recall, so it equals the accuracy up to rounding.
      const double weight = static_cast<double>(score.records) / scores.total;
      scores.weightedPrecision += score.precision * weight;
      scores.weightedRecall += score.recall * weight;
      scores.weightedF1 += score.f1 * weight;
    }
  }
  if (scores.total > 0) scores.accuracy = static_cast<double>(hits) / scores.total;
  return scores;
}

namespace {

std::string Figure(double value) { return CFormat("%.3f", value); }

}  // namespace

std::vector<std::vector<std::string>> ScoreCells(const ClassScores& scores,
                                                 const AnswerLists& answerLists) {
  std::vector<std::vector<std::string>> cells = {
      {"class", "precision", "recall", "F1", "records"}};
  for (const ClassScore& score : scores.classes) {
    cells.push_back({ConfusionClassLabel(answerLists, score.code),
                     score.hasPrecision ? Figure(score.precision) : "-",
                     score.hasRecall ? Figure(score.recall) : "-", Figure(score.f1),
                     CFormat("%d", score.records)});
  }
  // With no classes the header stands alone, without rows of zero averages.
  if (scores.classes.empty()) return cells;
  const std::string total = CFormat("%d", scores.total);
  cells.push_back({"macro average", Figure(scores.macroPrecision), Figure(scores.macroRecall),
                   Figure(scores.macroF1), total});
  cells.push_back({"weighted average", Figure(scores.weightedPrecision),
                   Figure(scores.weightedRecall), Figure(scores.weightedF1), total});
  cells.push_back({"accuracy", "", "", Figure(scores.accuracy), total});
  return cells;
}

std::string ScoresText(const ErrorRunConfusion& confusion, const AnswerLists& answerLists) {
  if (!confusion.measured) return "Scores: no error run yet\r\n";
  std::string text = CFormat("Scores of %s, %d %s records\r\n", confusion.classifierName.c_str(),
                             confusion.matrix.Total(), confusion.forTest ? "test" : "training");
  for (const std::vector<std::string>& line : ScoreCells(ScoresOf(confusion.matrix), answerLists)) {
    // The tab precedes each cell but the first, so the empty cells of the accuracy row keep their
    // columns: "accuracy\t\t\t0.750\t4".
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : "\t") + line[c];
    text += "\r\n";
  }
  return text;
}
