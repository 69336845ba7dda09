// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shared/thread_shares.h"

namespace {

// Fewer records than this are sorted out on one thread.
constexpr int PARALLEL_RECORDS = 1 << 16;

}  // namespace

std::vector<DistinctRecord> DistinctEnabled(const SurveyRecord* records, int recordCount) {
  // Each thread keeps the keys whose hash falls in its share (by the hash's
  // high bits: the tables index by the low ones), so that every key is one
  // thread's and its records come to that thread in table order.
  const int shares = recordCount < PARALLEL_RECORDS ? 1 : MachineThreads();
  std::vector<std::vector<DistinctRecord>> shareOf(static_cast<size_t>(shares));
  RunShares(shares, [&](int share) {
    std::vector<DistinctRecord>& distinct = shareOf[static_cast<size_t>(share)];
    // Each key's position in `distinct`.
    ValueOfKey position(static_cast<size_t>(std::max(recordCount, 0)) / 4 /
                        static_cast<size_t>(shares));
    for (int i = 0; i < recordCount; ++i) {
      if (records[i].enabled == 0) continue;
      const Key key = KeyOf(records[i]);
      if (shares > 1 && static_cast<int>((HashOf(key) >> 32) * static_cast<uint64_t>(shares) >>
                                         32) != share) {
        continue;
      }
      const int at = position.Add(key, static_cast<int>(distinct.size()));
      if (at < static_cast<int>(distinct.size())) {
        distinct[static_cast<size_t>(at)].last = i;
      } else {
        distinct.push_back({key, PatternOf(records[i]), i});
      }
    }
  });
  if (shares == 1) {
    GroupByPattern(shareOf[0]);
    return std::move(shareOf[0]);
  }
  size_t total = 0;
  for (const std::vector<DistinctRecord>& share : shareOf) total += share.size();
  std::vector<DistinctRecord> distinct;
  distinct.reserve(total);
  for (std::vector<DistinctRecord>& share : shareOf) {
    distinct.insert(distinct.end(), share.begin(), share.end());
    std::vector<DistinctRecord>().swap(share);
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
