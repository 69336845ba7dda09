// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/split_text.h"

#include <algorithm>
#include <optional>

#include "shared/tables/table.h"
#include "zentrel/classifiers/tree_growth_rules.h"
#include "zentrel/classifiers/tree_node_counts.h"
#include "zentrel/tables/column_coding.h"

namespace {

// The labels an import gives a bin no row of the table falls into.
bool EmptyBin(const std::string& label) {
  return label == "(no value given)" || label == "(not in the table)";
}

std::optional<double> LabelNumber(std::string_view text) {
  // Read as the import read the table's numbers.
  double value = 0;
  if (!ReadNumber(text, &value)) return std::nullopt;
  return value;
}

// The smallest number of a bin's label "4.9" or "4.9 to 5.1".
std::optional<double> BinLow(const std::string& label) {
  const size_t to = label.find(" to ");
  if (to == std::string::npos) return LabelNumber(label);
  if (!LabelNumber(std::string_view(label).substr(to + 4))) return std::nullopt;
  return LabelNumber(std::string_view(label).substr(0, to));
}

// Whether every answer of the list is a bin of numbers (and one at least).
bool NumberBins(const std::vector<std::string>& answers) {
  bool any = false;
  for (const std::string& line : answers) {
    if (line == ZERO_NOT_USED) continue;
    const std::string label = AnswerLabel(line);
    if (EmptyBin(label)) continue;
    if (!BinLow(label)) return false;
    any = true;
  }
  return any;
}

std::string JoinedLabels(const std::vector<std::string>& answers, int lo, int hi) {
  std::string text;
  for (int c = lo; c < hi && c < static_cast<int>(answers.size()); ++c) {
    if (answers[c] == ZERO_NOT_USED) continue;
    text += (text.empty() ? "" : ", ") + AnswerLabel(answers[c]);
  }
  return text;
}

}  // namespace

std::string AnswerLabel(const std::string& answerLine) {
  size_t digits = 0;
  while (digits < answerLine.size() && answerLine[digits] >= '0' && answerLine[digits] <= '9') {
    ++digits;
  }
  if (digits == 0 || answerLine.compare(digits, 2, ". ") != 0) return answerLine;
  return answerLine.substr(digits + 2);
}

SplitSides SplitText(const TreeTable& tree, int t, const AnswerLists& answerLists) {
  const int v = tree[t].splitVar;
  if (!NodeHasChildren(tree, t) || v < 1 || v >= ATTRIBUTE_COUNT) return {};
  const CodeBounds bounds = BoundsAt(tree, t, answerLists);
  // A missing answer is code 99, which goes right of any split point below it.
  return SplitTextWithin(answerLists[v], bounds.lo[v], bounds.hi[v], tree[t].splitPoint,
                         tree[t].splitPoint <= NA_CODE ? MissingSide::Right : MissingSide::Unsaid);
}

SplitSides SplitTextWithin(const std::vector<std::string>& answers, int lo, int hi,
                           int splitPoint, MissingSide missingSide) {
  // A split search that accepted nothing leaves the node's old split
  // fields, which its bounds need not agree with.
  hi = std::max(lo, hi);
  const int point = std::clamp(splitPoint, lo, hi);
  const std::string missingLeft = missingSide == MissingSide::Left ? " or missing" : "";
  const std::string missingRight = missingSide == MissingSide::Right ? " or missing" : "";
  if (NumberBins(answers)) {
    // The edge is the smallest number of the first bin right of the split
    // that has numbers.
    for (int c = point; c < hi && c < static_cast<int>(answers.size()); ++c) {
      const std::optional<double> low = BinLow(AnswerLabel(answers[c]));
      if (!low) continue;
      // Written as the import writes its bins' numbers.
      const std::string edge = ShortestNumberText(*low);
      return {"< " + edge + missingLeft, ">= " + edge + missingRight};
    }
  }
  const std::string left = JoinedLabels(answers, lo, point);
  const std::string right = JoinedLabels(answers, point, hi);
  return {(left.empty() ? "none" : "in {" + left + "}") + missingLeft,
          (right.empty() ? "none" : "in {" + right + "}") + missingRight};
}
