// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/result_table.h"

#include <algorithm>

#include "shared/tables/csv_reader.h"
#include "zentrel/classifiers/class_scores.h"

namespace {

// Turns classifier results into tables of text and writes such tables out as tab separated or CSV
// text. Most builders take ready-made cells, whose first line becomes the header; the confusion
// matrix is put together here from its labels and cells. Bold rows are found from the results
// themselves, not from the cells. An empty header stands for no result, and both whole-table
// writers then return an empty text.
std::string TabCell(const std::string& cell) {
  std::string text = cell;
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                  ' ');
  return text;
}

// `cells` split into the header row and the rows under it.
ResultTable FromCells(std::vector<std::vector<std::string>> cells) {
  ResultTable table;
  // front() and begin() + 1 below need at least one line.
  if (cells.empty()) return table;
  table.header = std::move(cells.front());
  table.rows.assign(std::make_move_iterator(cells.begin() + 1), std::make_move_iterator(cells.end()));
  return table;
}

// The rows of the best classifiers.
template <typename Row>
std::set<int> BestRows(const std::vector<Row>& rows) {
  std::set<int> best;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].best) best.insert(static_cast<int>(r));
  }
  return best;
}

}  // namespace

std::string TabSeparatedCells(const ResultTable& table, int top, int left, int bottom, int right) {
  std::string text;
  top = std::max(top, 0);
  // The size is cast before 1 is taken off, so a table without rows gives -1 and the loop does not
  // run; unsigned arithmetic would wrap.
  bottom = std::min(bottom, static_cast<int>(table.rows.size()) - 1);
  for (int r = top; r <= bottom; ++r) {
    const std::vector<std::string>& row = table.rows[r];
    // Clipped row by row, so a short row is not read past its end: with right = 9 and two cells,
    // last is 1.
    const int last = std::min(right, static_cast<int>(row.size()) - 1);
    for (int c = std::max(left, 0); c <= last; ++c) {
      if (c > std::max(left, 0)) text += '\t';
      text += TabCell(row[c]);
    }
    text += '\n';
  }
  return text;
}

std::string TabSeparatedText(const ResultTable& table) {
  if (table.header.empty()) return "";
  std::string text;
  for (size_t c = 0; c < table.header.size(); ++c) {
    text += (c == 0 ? "" : "\t") + TabCell(table.header[c]);
  }
  text += '\n';
  const int columns = static_cast<int>(table.header.size());
  return text + TabSeparatedCells(table, 0, 0, static_cast<int>(table.rows.size()) - 1, columns - 1);
}

std::string CsvText(const ResultTable& table) {
  if (table.header.empty()) return "";
  std::string text;
  auto addLine = [&text](const std::vector<std::string>& line) {
    // Tabs and line ends inside a cell are kept here, as CsvField quotes a field that needs it:
    // 15,000 to 24,999 goes out in quotes.
    for (size_t c = 0; c < line.size(); ++c) text += (c == 0 ? "" : ",") + CsvField(line[c]);
    text += "\r\n";
  };
  addLine(table.header);
  for (const std::vector<std::string>& row : table.rows) addLine(row);
  return text;
}

ResultTable ConfusionResultTable(const ErrorRunConfusion& confusion, const AnswerLists& answerLists) {
  ResultTable table;
  table.labelledRows = true;
  if (!confusion.measured) return table;
  const ConfusionTable matrix = MakeConfusionTable(confusion, answerLists);
  // The corner names the axes as zentrel-batch confusion's header does.
  table.header.push_back("true \\ predicted");
  table.header.insert(table.header.end(), matrix.columnLabels.begin(), matrix.columnLabels.end());
  for (size_t r = 0; r < matrix.rowLabels.size(); ++r) {
    std::vector<std::string>& row = table.rows.emplace_back();
    row.push_back(matrix.rowLabels[r]);
    row.insert(row.end(), matrix.cells[r].begin(), matrix.cells[r].end());
  }
  return table;
}

ResultTable ScoresResultTable(const ErrorRunConfusion& confusion, const AnswerLists& answerLists) {
  return FromCells(ScoreCells(ScoresOf(confusion.matrix), answerLists));
}

ResultTable ComparisonResultTable(const std::vector<ComparisonRow>& rows, TimeUnit timeUnit) {
  ResultTable table = FromCells(ComparisonCells(rows, timeUnit));
  // The indexes count results from 0 without the header, so they fit only while ComparisonCells
  // gives one line per result, in the same order.
  table.boldRows = BestRows(rows);
  return table;
}

ResultTable CrossValidationResultTable(const CrossValidationResult& result, TimeUnit timeUnit) {
  if (result.stopped) return {};
  ResultTable table = FromCells(CrossValidationCells(result, timeUnit));
  table.boldRows = BestRows(result.rows);
  return table;
}
