// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <set>
#include <string>
#include <vector>

#include "zentrel/classifiers/classifier_comparison.h"
#include "zentrel/classifiers/confusion_matrix.h"
#include "zentrel/classifiers/cross_validation.h"

// A table of results as the window shows, copies and saves it: a header row
// and rows of texts under it, each as long as the header. The cells are the
// ones the batch tool's tables print, so what a user takes away is what the
// tool gives.
struct ResultTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  // The first column names the rows (the matrix's true classes): the
  // window shows it as the rows' headers.
  bool labelledRows = false;
  // Rows shown in bold: the best classifiers.
  std::set<int> boldRows;
};

// The whole table, header first, tab separated, each line ending in "\n";
// a tab or a line end inside a cell becomes a space, so that the lines
// keep their columns.
std::string TabSeparatedText(const ResultTable& table);
// The cells of rows `top` to `bottom` and columns `left` to `right`
// (counted in the table's rows and columns, header not counted), as above.
std::string TabSeparatedCells(const ResultTable& table, int top, int left, int bottom, int right);
// The whole table as CSV, header first, each line ending in "\r\n".
std::string CsvText(const ResultTable& table);

// The confusion matrix of the last error run, the predicted classes headed
// by their answer lines as the true ones are; empty before any run.
ResultTable ConfusionResultTable(const ErrorRunConfusion& confusion, const AnswerLists& answerLists);
// Its per-class scores, as zentrel-batch scores prints them.
ResultTable ScoresResultTable(const ErrorRunConfusion& confusion, const AnswerLists& answerLists);
// Compare All's and the cross-validation's tables, times in `timeUnit`.
ResultTable ComparisonResultTable(const std::vector<ComparisonRow>& rows, TimeUnit timeUnit);
// Empty for a run that was stopped.
ResultTable CrossValidationResultTable(const CrossValidationResult& result, TimeUnit timeUnit);
