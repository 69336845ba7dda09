// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

void LastOfKey::Reset(const Key& keyMask, int64_t expected) {
  mask = keyMask;
  slots.assign(std::bit_ceil(static_cast<size_t>(std::max<int64_t>(8, expected)) * 2), Slot{});
  used = 0;
}

void LastOfKey::Grow() {
  std::vector<Slot> old(slots.size() * 2);
  old.swap(slots);
  for (const Slot& slot : old) {
    if (slot.ref >= 0) Find(KeyOfRef(slot.ref)) = slot;
  }
}

std::vector<DistinctRecord> DistinctEnabled(const SurveyRecord* records, int recordCount) {
  std::vector<DistinctRecord> distinct;
  // The last of each key is its position in `distinct`.
  LastOfKey position(distinct);
  position.Reset(MaskOf(ALL_QUESTIONS));
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == 0) continue;
    const Key key = KeyOf(records[i]);
    const int at = position.Last(key);
    if (at >= 0) {
      distinct[static_cast<size_t>(at)].last = i;
    } else {
      distinct.push_back({key, PatternOf(records[i]), i});
      const int ref = static_cast<int>(distinct.size()) - 1;
      position.Keep(ref, ref);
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
