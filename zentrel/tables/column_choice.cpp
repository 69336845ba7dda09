// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/column_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "zentrel/data/survey_record.h"

namespace {

// Ranks coded columns by how much each one lowers the entropy of the class. ColumnsTellingMost
// scores every column on its own through InformationGain, which counts code pairs in one pass over
// the rows and hands Entropy slices of those counts.
constexpr int kCodes = 256;

// The result is in bits: counts 2 and 2 of total 4 give 1, a single code gives 0. `total` must be
// the sum of the counts.
double Entropy(const int64_t* counts, int size, int64_t total) {
  double entropy = 0.0;
  for (int i = 0; i < size; ++i) {
    // 0 * log2(0) would be NaN and spoil the sum.
    if (counts[i] == 0) continue;
    const double p = static_cast<double>(counts[i]) / static_cast<double>(total);
    entropy -= p * std::log2(p);
  }
  return entropy;
}

}  // namespace

double InformationGain(const CodedColumn& column, const CodedColumn& classColumn) {
  std::vector<int64_t> joint(kCodes * kCodes, 0);
  std::array<int64_t, kCodes> classCounts{};
  std::array<int64_t, kCodes> codeCounts{};
  int64_t total = 0;
  for (size_t r = 0; r < classColumn.codes.size(); ++r) {
    const uint8_t c = classColumn.codes[r];
    if (c == NA_CODE) continue;
    const uint8_t v = column.codes[r];
    // Indexing by v first keeps the class counts of one column code adjacent, as Entropy needs
    // them below.
    ++joint[v * kCodes + c];
    ++classCounts[c];
    ++codeCounts[v];
    ++total;
  }
  if (total == 0) return 0.0;
  double conditional = 0.0;
  for (int v = 0; v < kCodes; ++v) {
    if (codeCounts[v] == 0) continue;
    conditional += static_cast<double>(codeCounts[v]) / static_cast<double>(total) *
                   Entropy(&joint[v * kCodes], kCodes, codeCounts[v]);
  }
  return Entropy(classCounts.data(), kCodes, total) - conditional;
}

std::vector<size_t> ColumnsTellingMost(const std::vector<CodedColumn>& columns,
                                       const CodedColumn& classColumn, size_t wanted) {
  std::vector<double> gains;
  for (const CodedColumn& column : columns) gains.push_back(InformationGain(column, classColumn));
  std::vector<size_t> order(columns.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return gains[a] > gains[b]; });
  // Without the min, a `wanted` above the column count would append zeros, repeating column 0.
  order.resize(std::min(wanted, order.size()));
  // Gains 0.2, 0.5, 0.2 with two wanted rank as 1, 0, 2, are cut to 1, 0 and return as 0, 1.
  std::sort(order.begin(), order.end());
  return order;
}
