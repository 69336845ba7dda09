// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

std::vector<DistinctRecord> DistinctEnabled(const SurveyRecord* records, int recordCount) {
  std::vector<DistinctRecord> distinct;
  // Each key's position in `distinct`.
  ValueOfKey position(static_cast<size_t>(std::max(recordCount, 0)) / 4);
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == 0) continue;
    const Key key = KeyOf(records[i]);
    const int at = position.Add(key, static_cast<int>(distinct.size()));
    if (at < static_cast<int>(distinct.size())) {
      distinct[static_cast<size_t>(at)].last = i;
    } else {
      distinct.push_back({key, PatternOf(records[i]), i});
    }
  }
  GroupByPattern(distinct);
  return distinct;
}

std::vector<int> PatternStarts(const std::vector<DistinctRecord>& distinct) {
  std::vector<int> start(PATTERN_COUNT + 1, 0);
  for (const DistinctRecord& record : distinct) ++start[record.pattern + 1];
  for (int p = 0; p < PATTERN_COUNT; ++p) start[p + 1] += start[p];
  return start;
}

void GroupByPattern(std::vector<DistinctRecord>& distinct) {
  // Each record is swapped straight into its group, in place: the records
  // are the largest thing the lookups hold.
  const std::vector<int> start = PatternStarts(distinct);
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    while (next[p] < start[p + 1]) {
      DistinctRecord& record = distinct[static_cast<size_t>(next[p])];
      if (record.pattern == p) {
        ++next[p];
      } else {
        std::swap(record, distinct[static_cast<size_t>(next[record.pattern]++)]);
      }
    }
  }
}
