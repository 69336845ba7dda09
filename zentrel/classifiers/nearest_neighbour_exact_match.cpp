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
// A pattern with more queries than this is shared out in parts, when the
// records streamed past them are too many for one thread's cache.
constexpr int64_t QUERIES_PER_PART = 1 << 15;
constexpr int64_t PARTED_RECORDS = 1 << 16;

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
  // A pattern of many queries and records is shared out in parts, each
  // taking the keys whose hash falls in its share (by the hash's high bits:
  // the tables index by the low ones), so that no one thread is left with it.
  struct Task {
    Pattern pattern;
    int part;
    int parts;
    // The part's queries, queries[first .. end - 1].
    int first;
    int end;
  };
  const auto partOf = [](const Key& key, int parts) {
    return static_cast<int>((HashOf(key) >> 32) * static_cast<uint64_t>(parts) >> 32);
  };
  std::vector<Task> tasks;
  for (const Pattern pattern : patterns) {
    const int first = groupStart[pattern];
    const int end = groupStart[pattern + 1];
    const int parts = supersets[pattern] < PARTED_RECORDS
                          ? 1
                          : static_cast<int>(std::clamp<int64_t>((end - first) / QUERIES_PER_PART,
                                                                 1, MAX_THREADS));
    if (parts == 1) {
      tasks.push_back({pattern, 0, 1, first, end});
      continue;
    }
    // The pattern's queries put in order of their parts.
    const Key mask = MaskOf(pattern);
    std::vector<int> partStart(static_cast<size_t>(parts) + 1, 0);
    std::vector<uint8_t> part(static_cast<size_t>(end - first));
    for (int q = first; q < end; ++q) {
      const Key key = Masked(KeyOf(records[queries[static_cast<size_t>(q)]]), mask);
      part[static_cast<size_t>(q - first)] = static_cast<uint8_t>(partOf(key, parts));
      ++partStart[part[static_cast<size_t>(q - first)] + 1u];
    }
    for (int k = 0; k < parts; ++k) partStart[k + 1] += partStart[k];
    std::vector<int> inOrder(static_cast<size_t>(end - first));
    std::vector<int> fill(partStart.begin(), partStart.end() - 1);
    for (int q = first; q < end; ++q) {
      inOrder[static_cast<size_t>(fill[part[static_cast<size_t>(q - first)]]++)] =
          queries[static_cast<size_t>(q)];
    }
    std::copy(inOrder.begin(), inOrder.end(), queries.begin() + first);
    for (int k = 0; k < parts; ++k) {
      tasks.push_back({pattern, k, parts, first + partStart[k], first + partStart[k + 1]});
    }
  }
  // Costliest first, so that no large one is left for the end.
  std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
    return supersets[a.pattern] > supersets[b.pattern];
  });
  const std::vector<int> groups = PatternStarts(distinct);

  std::atomic<size_t> nextTask{0};
  const auto answerPatterns = [&](int share) {
    for (size_t t = nextTask++; t < tasks.size(); t = nextTask++) {
      if (share == 0) step();
      const Task& task = tasks[t];
      const Pattern pattern = task.pattern;
      const Key mask = MaskOf(pattern);
      const int first = task.first;
      const int end = task.end;
      // A query's own codes outside the pattern are NA and masked away.
      const auto keyOf = [&](int q) {
        return Masked(KeyOf(records[queries[static_cast<size_t>(q)]]), mask);
      };
      // Every distinct record of the part that answers the pattern's
      // questions: the records of every pattern that holds this one, its
      // own included.
      const auto streamRecords = [&](const auto& take) {
        const Pattern free = static_cast<Pattern>(ALL_QUESTIONS & ~pattern);
        for (Pattern more = free;; more = static_cast<Pattern>((more - 1) & free)) {
          const Pattern holder = static_cast<Pattern>(pattern | more);
          for (int d = groups[holder]; d < groups[holder + 1]; ++d) {
            const DistinctRecord& record = distinct[static_cast<size_t>(d)];
            const Key key = Masked(record.key, mask);
            if (task.parts == 1 || partOf(key, task.parts) == task.part) take(key, record.last);
          }
          if (more == 0) break;
        }
      };
      // The smaller side goes in the table, each key with the last enabled
      // record that has it.
      if (supersets[pattern] <= end - first) {
        ValueOfKey keys(static_cast<size_t>(supersets[pattern] / task.parts));
        streamRecords([&](const Key& key, int last) {
          int& kept = keys.Add(key, last);
          kept = std::max(kept, last);
        });
        for (int q = first; q < end; ++q) {
          const int* const last = keys.Value(keyOf(q));
          nearest[static_cast<size_t>(queries[static_cast<size_t>(q)])] = last ? *last : -1;
        }
      } else {
        ValueOfKey keys(static_cast<size_t>(end - first));
        for (int q = first; q < end; ++q) keys.Add(keyOf(q), -1);
        streamRecords([&](const Key& key, int last) {
          if (int* const kept = keys.Value(key)) *kept = std::max(*kept, last);
        });
        for (int q = first; q < end; ++q) {
          nearest[static_cast<size_t>(queries[static_cast<size_t>(q)])] = *keys.Value(keyOf(q));
        }
      }
    }
  };
  const int threads = queries.size() < PARALLEL_QUERIES ? 1 : std::min(MachineThreads(), MAX_THREADS);
  RunShares(std::min(threads, static_cast<int>(tasks.size())), answerPatterns);
  return nearest;
}
