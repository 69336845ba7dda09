// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_exact_match.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/nearest_neighbour_keys.h"

namespace {

// Fewer queries than this are answered on one thread.
constexpr int PARALLEL_QUERIES = 4096;
// A record streamed past a pattern's queries costs about this many records
// scanned (see below).
constexpr int64_t TABLE_ENTRY_COST = 16;
// Each thread holds a table of its own: more threads, more memory.
constexpr int MAX_THREADS = 8;

// For each pattern, how many distinct records answer every question of it:
// the records streamed past its queries.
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

// The keys of one pattern's queries, each with the last enabled record that
// has it. Open addressing, at most half full; a slot holds its key's hash
// and names the key by the first query that has it, so that most probes
// that miss read nothing else.
class QueryKeys {
 public:
  QueryKeys(const SurveyRecord* records, const Key& mask, size_t expected)
      : records(records), mask(mask) {
    slots.assign(std::bit_ceil(std::max<size_t>(8, expected * 2)), Slot{});
  }

  void Add(int query) {
    const Key key = KeyOfQuery(query);
    const uint64_t hash = HashOf(key);
    Slot* slot = Find(key, hash);
    if (slot->first >= 0) return;
    if (2 * (used + 1) > slots.size()) {
      Grow();
      slot = Find(key, hash);
    }
    *slot = {hash, query, -1};
    ++used;
  }

  // Keeps `last` for the masked key, when a query has it and it is later
  // than what the key holds.
  void Offer(const Key& key, int last) {
    Slot* slot = Find(key, HashOf(key));
    if (slot->first >= 0) slot->last = std::max(slot->last, last);
  }

  int LastOf(int query) {
    const Key key = KeyOfQuery(query);
    return Find(key, HashOf(key))->last;
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    int first = -1;
    int last = -1;
  };

  // A query's codes outside the pattern are NA and masked away.
  Key KeyOfQuery(int query) const { return Masked(KeyOf(records[query]), mask); }

  Slot* Find(const Key& key, uint64_t hash) {
    const size_t wrap = slots.size() - 1;
    for (size_t s = hash & wrap;; s = (s + 1) & wrap) {
      Slot& slot = slots[s];
      if (slot.first < 0 || (slot.hash == hash && KeyOfQuery(slot.first) == key)) return &slot;
    }
  }

  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    const size_t wrap = slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.first < 0) continue;
      size_t s = slot.hash & wrap;
      while (slots[s].first >= 0) s = (s + 1) & wrap;
      slots[s] = slot;
    }
  }

  const SurveyRecord* records;
  const Key mask;
  std::vector<Slot> slots;
  size_t used = 0;
};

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
  // A pattern's queries are put in a table by their codes on it, and the
  // distinct records that answer all its questions are streamed past them.
  // A record streamed costs about TABLE_ENTRY_COST records scanned by a
  // search, which scores 16 to 64 at a time on every core. Patterns whose
  // stream would cost more than their searches are left to the search.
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
  const std::vector<int> groups = PatternStarts(distinct);

  std::atomic<size_t> nextPattern{0};
  const auto answerPatterns = [&](int share) {
    for (size_t t = nextPattern++; t < patterns.size(); t = nextPattern++) {
      if (share == 0) step();
      const Pattern pattern = patterns[t];
      const Key mask = MaskOf(pattern);
      const int first = groupStart[pattern];
      const int end = groupStart[pattern + 1];
      // No more keys matter than there are records to match them.
      QueryKeys keys(records, mask,
                     static_cast<size_t>(std::min<int64_t>(end - first, supersets[pattern])));
      for (int q = first; q < end; ++q) keys.Add(queries[static_cast<size_t>(q)]);
      // Every pattern that holds this one, its own included.
      const Pattern free = static_cast<Pattern>(ALL_QUESTIONS & ~pattern);
      for (Pattern more = free;; more = static_cast<Pattern>((more - 1) & free)) {
        const Pattern holder = static_cast<Pattern>(pattern | more);
        for (int d = groups[holder]; d < groups[holder + 1]; ++d) {
          const DistinctRecord& record = distinct[static_cast<size_t>(d)];
          keys.Offer(Masked(record.key, mask), record.last);
        }
        if (more == 0) break;
      }
      for (int q = first; q < end; ++q) {
        const int i = queries[static_cast<size_t>(q)];
        nearest[static_cast<size_t>(i)] = keys.LastOf(i);
      }
    }
  };
  const int threads = queries.size() < PARALLEL_QUERIES ? 1 : std::min(MachineThreads(), MAX_THREADS);
  RunShares(std::min(threads, static_cast<int>(patterns.size())), answerPatterns);
  return nearest;
}
