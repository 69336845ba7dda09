// SPDX-License-Identifier: BSD-3-Clause
// The bins' cut points as first written: every number present copied and
// selected in place, the yardstick of BinCutPoints.
#include <algorithm>
#include <cmath>

#include "zentrel/tables/column_coding.h"

std::vector<double> BinCutPointsReference(const TableColumn& column, int rowCount, int maxBins) {
  std::vector<std::pair<double, int>> distinct;  // (number, rows), for a column of few values
  std::vector<double> numbers;                   // every number present, for one of many
  if (!column.manyValues) {
    for (size_t i = 0; i < column.values.size(); ++i) {
      distinct.emplace_back(column.valueNumbers[i], column.valueCounts[i]);
    }
    std::sort(distinct.begin(), distinct.end());
    std::vector<std::pair<double, int>> merged;
    for (const auto& entry : distinct) {
      if (!merged.empty() && merged.back().first == entry.first) {
        merged.back().second += entry.second;
      } else {
        merged.push_back(entry);
      }
    }
    distinct = std::move(merged);
    if (distinct.size() <= static_cast<size_t>(maxBins)) {
      std::vector<double> cuts;
      for (size_t i = 1; i < distinct.size(); ++i) cuts.push_back(distinct[i].first);
      return cuts;
    }
  } else {
    numbers.reserve(rowCount);
    for (const double number : column.numbers) {
      if (!std::isnan(number)) numbers.push_back(number);
    }
  }
  int64_t total = 0;
  for (const auto& entry : distinct) total += entry.second;
  if (column.manyValues) total = static_cast<int64_t>(numbers.size());
  if (total == 0) return {};

  // The value at each position k * total / maxBins of the sorted values.
  std::vector<double> cuts;
  size_t seen = 0;
  int64_t below = 0;  // rows before distinct[seen]
  for (int k = 1; k < maxBins; ++k) {
    const int64_t position = k * total / maxBins;
    if (column.manyValues) {
      const auto nth = numbers.begin() + position;
      // The values before `seen` are already the smaller ones.
      std::nth_element(numbers.begin() + seen, nth, numbers.end());
      seen = static_cast<size_t>(position);
      cuts.push_back(*nth);
    } else {
      while (below + distinct[seen].second <= position) below += distinct[seen++].second;
      cuts.push_back(distinct[seen].first);
    }
  }
  const double smallest =
      column.manyValues ? *std::min_element(numbers.begin(), numbers.end()) : distinct[0].first;
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [&](double cut) { return cut <= smallest; }),
             cuts.end());
  return cuts;
}
