// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_exact_match.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/nearest_neighbour_keys.h"

namespace {

// Fewer queries than this are answered on one thread.
constexpr int PARALLEL_QUERIES = 4096;
// A table entry costs about this many records scanned (see below).
constexpr int64_t TABLE_ENTRY_COST = 64;
// Room for this many keys at most, when a table starts.
constexpr int64_t FIRST_TABLE_KEYS = 1 << 16;
// Each thread holds a table of its own: more threads, more memory.
constexpr int MAX_THREADS = 8;

// For each pattern, how many distinct records answer every question of it:
// the size of that pattern's table.
std::vector<int64_t> SupersetCounts(const std::vector<DistinctRecord>& distinct) {
  std::vector<int64_t> counts(PATTERN_COUNT, 0);
  for (const DistinctRecord& record : distinct) ++counts[record.pattern];
  for (int bit = 0; bit < ATTRIBUTE_COUNT; ++bit) {
    for (int pattern = 0; pattern < PATTERN_COUNT; ++pattern) {
      if ((pattern >> bit & 1) == 0) counts[pattern] += counts[pattern | 1 << bit];
    }
  }
  return counts;
}

}  // namespace

std::vector<int> FindExactMatches(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                  const std::function<void()>& betweenSteps) {
  return FindExactMatches(records, recordCount, wanted, DistinctEnabled(records, recordCount),
                          betweenSteps);
}

std::vector<int> FindExactMatches(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                  const std::vector<DistinctRecord>& distinct,
                                  const std::function<void()>& betweenSteps) {
  const auto step = [&betweenSteps] {
    if (betweenSteps) betweenSteps();
  };
  std::vector<int> nearest(static_cast<size_t>(std::max(recordCount, 0)), -1);
  step();
  if (distinct.empty()) return nearest;
  int64_t enabledCount = 0;
  for (int i = 0; i < recordCount; ++i) enabledCount += records[i].enabled != 0 ? 1 : 0;

  // The queries grouped by pattern, each group in table order.
  std::vector<int> groupStart(PATTERN_COUNT + 1, 0);
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == wanted) ++groupStart[PatternOf(records[i]) + 1];
  }
  for (int p = 0; p < PATTERN_COUNT; ++p) groupStart[p + 1] += groupStart[p];
  std::vector<int> queries(static_cast<size_t>(groupStart[PATTERN_COUNT]));
  {
    std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
    for (int i = 0; i < recordCount; ++i) {
      if (records[i].enabled == wanted) queries[fill[PatternOf(records[i])]++] = i;
    }
  }

  step();
  // A pattern's table costs a pass over the distinct records that answer
  // all its questions; a search of one query costs about a pass over the
  // enabled records, scored 16 to 64 at a time on every core, some
  // TABLE_ENTRY_COST times cheaper a record than a table entry is on the
  // table's thread. Patterns whose table would cost more than their
  // searches are left to the search.
  const std::vector<int64_t> supersets = SupersetCounts(distinct);
  std::vector<Pattern> patterns;
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    const int64_t queryCount = groupStart[p + 1] - groupStart[p];
    if (queryCount > 0 && TABLE_ENTRY_COST * supersets[p] <= queryCount * enabledCount) {
      patterns.push_back(static_cast<Pattern>(p));
    }
  }
  // Costliest first, so that no large one is left for the end.
  std::sort(patterns.begin(), patterns.end(),
            [&](Pattern a, Pattern b) { return supersets[a] > supersets[b]; });

  std::atomic<size_t> nextPattern{0};
  const auto answerPatterns = [&](int share) {
    LastOfKey table(distinct);
    for (size_t t = nextPattern++; t < patterns.size(); t = nextPattern++) {
      if (share == 0) step();
      const Pattern pattern = patterns[t];
      const Key mask = MaskOf(pattern);
      // A pattern of few questions has far fewer keys than records: the
      // table starts small enough for those and grows as it must.
      table.Reset(mask, std::min<int64_t>(supersets[pattern], FIRST_TABLE_KEYS));
      for (size_t d = 0; d < distinct.size(); ++d) {
        if ((distinct[d].pattern & pattern) == pattern) {
          table.Keep(static_cast<int>(d), distinct[d].last);
        }
      }
      // A query's own codes outside the pattern are NA and masked away.
      for (int q = groupStart[pattern]; q < groupStart[pattern + 1]; ++q) {
        const int i = queries[static_cast<size_t>(q)];
        nearest[static_cast<size_t>(i)] = table.Last(Masked(KeyOf(records[i]), mask));
      }
    }
  };
  const int threads = queries.size() < PARALLEL_QUERIES ? 1 : std::min(MachineThreads(), MAX_THREADS);
  RunShares(std::min(threads, static_cast<int>(patterns.size())), answerPatterns);
  return nearest;
}
