// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_keys.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "shared/thread_shares.h"

namespace {

// The records are sorted out on one thread while the first this many hold
// few distinct ones (at most one in FEW_DISTINCT): the keys' table then
// stays in the cache, and threads would only add their start.
constexpr int SAMPLED_RECORDS = 1 << 16;
constexpr int FEW_DISTINCT = 8;
// Room for this many keys of a share when it starts: a table drawn from a
// survey holds few distinct records however long it is, and a table grows
// as it must.
constexpr size_t FIRST_KEYS = 1024;

// The distinct records among records[0 .. end - 1] whose hash falls in
// share `share` of `shares` (by the hash's high bits: the tables index by
// the low ones), in the order of their first record; false, with those
// found so far, once more than `most` are found.
bool DistinctOfShare(const SurveyRecord* records, int end, int share, int shares, size_t most,
                     std::vector<DistinctRecord>& distinct) {
  // Each key's position in `distinct`.
  ValueOfKey position(FIRST_KEYS);
  for (int i = 0; i < end; ++i) {
    if (records[i].enabled == 0) continue;
    const Key key = KeyOf(records[i]);
    if (shares > 1 &&
        static_cast<int>((HashOf(key) >> 32) * static_cast<uint64_t>(shares) >> 32) != share) {
      continue;
    }
    const int at = position.Add(key, static_cast<int>(distinct.size()));
    if (at < static_cast<int>(distinct.size())) {
      distinct[static_cast<size_t>(at)].last = i;
    } else {
      if (distinct.size() == most) return false;
      distinct.push_back({key, PatternOf(records[i]), i});
    }
  }
  return true;
}

}  // namespace

std::vector<DistinctRecord> DistinctEnabled(const SurveyRecord* records, int recordCount) {
  std::vector<DistinctRecord> distinct;
  const size_t fewest = static_cast<size_t>(SAMPLED_RECORDS / FEW_DISTINCT);
  if (recordCount <= SAMPLED_RECORDS ||
      DistinctOfShare(records, SAMPLED_RECORDS, 0, 1, fewest, distinct)) {
    distinct.clear();
    DistinctOfShare(records, recordCount, 0, 1, SIZE_MAX, distinct);
    GroupByPattern(distinct);
    return distinct;
  }
  // Many distinct records: each thread keeps the keys of its share of the
  // hashes, so that every key is one thread's and its records come to that
  // thread in table order.
  const int shares = MachineThreads();
  std::vector<std::vector<DistinctRecord>> shareOf(static_cast<size_t>(shares));
  RunShares(shares, [&](int share) {
    DistinctOfShare(records, recordCount, share, shares, SIZE_MAX,
                    shareOf[static_cast<size_t>(share)]);
  });
  size_t total = 0;
  for (const std::vector<DistinctRecord>& share : shareOf) total += share.size();
  distinct = {};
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
