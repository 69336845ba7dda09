// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_exact_match.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "shared/thread_shares.h"

namespace {

// A pattern of answered questions: bit j for question j, 1..13.
using Pattern = uint16_t;
constexpr int PATTERN_COUNT = 1 << ATTRIBUTE_COUNT;
constexpr Pattern ALL_QUESTIONS = PATTERN_COUNT - 2;

// Fewer queries than this are answered on one thread.
constexpr int PARALLEL_QUERIES = 4096;
constexpr unsigned MAX_THREADS = 8;

// The codes of questions 1..13 as bytes 0..12 of two words, laid out as
// bytes whatever the byte order; masking keeps the codes of one pattern.
struct Key {
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const Key&) const = default;
};

Key KeyOf(const SurveyRecord& record) {
  uint8_t bytes[16] = {};
  std::memcpy(bytes, record.code + 1, ATTRIBUTE_COUNT - 1);
  Key key;
  std::memcpy(&key.low, bytes, 8);
  std::memcpy(&key.high, bytes + 8, 8);
  return key;
}

Key MaskOf(Pattern pattern) {
  uint8_t bytes[16] = {};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) bytes[j - 1] = (pattern >> j & 1) != 0 ? 0xFF : 0;
  Key mask;
  std::memcpy(&mask.low, bytes, 8);
  std::memcpy(&mask.high, bytes + 8, 8);
  return mask;
}

Key Masked(const Key& key, const Key& mask) { return {key.low & mask.low, key.high & mask.high}; }

Pattern PatternOf(const SurveyRecord& record) {
  Pattern pattern = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (record.code[j] != NA_CODE) pattern = static_cast<Pattern>(pattern | 1 << j);
  }
  return pattern;
}

// Every bit of the input reaches the low bits, which pick a key's slot.
uint64_t Mixed(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

uint64_t HashOf(const Key& key) { return Mixed(key.low ^ Mixed(key.high)); }

// One enabled record of each distinct set of codes, the last in the table:
// any pattern's key of it is the key of all its copies.
struct DistinctRecord {
  Key key;
  Pattern pattern;
  int last;
};

// The keys of distinct records under one mask, each with the last record
// index kept for it. Open addressing, at most half full; a slot names its
// key by the distinct record it came from, which keeps it at 8 bytes.
class LastOfKey {
 public:
  // `distinct` must outlive the table; records may be appended to it.
  explicit LastOfKey(const std::vector<DistinctRecord>& distinct) : distinct(distinct) {}

  void Reset(const Key& keyMask) {
    mask = keyMask;
    slots.assign(16, Slot{});
    used = 0;
  }

  // Keeps `last` for the key of distinct record `ref`, when it is later than
  // what that key holds.
  void Keep(int ref, int last) {
    if (2 * (used + 1) > slots.size()) Grow();
    Slot& slot = Find(KeyOfRef(ref));
    if (slot.ref < 0) {
      slot.ref = ref;
      ++used;
    }
    slot.last = std::max(slot.last, last);
  }

  // The index kept for the masked key, -1 when it has none.
  int Last(const Key& key) const {
    const size_t wrap = slots.size() - 1;
    for (size_t s = HashOf(key) & wrap;; s = (s + 1) & wrap) {
      if (slots[s].ref < 0 || KeyOfRef(slots[s].ref) == key) return slots[s].last;
    }
  }

 private:
  struct Slot {
    int ref = -1;
    int last = -1;
  };

  Key KeyOfRef(int ref) const { return Masked(distinct[static_cast<size_t>(ref)].key, mask); }

  Slot& Find(const Key& key) {
    const size_t wrap = slots.size() - 1;
    for (size_t s = HashOf(key) & wrap;; s = (s + 1) & wrap) {
      if (slots[s].ref < 0 || KeyOfRef(slots[s].ref) == key) return slots[s];
    }
  }

  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& slot : old) {
      if (slot.ref >= 0) Find(KeyOfRef(slot.ref)) = slot;
    }
  }

  const std::vector<DistinctRecord>& distinct;
  Key mask;
  std::vector<Slot> slots;
  size_t used = 0;
};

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
  return distinct;
}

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
  const auto step = [&betweenSteps] {
    if (betweenSteps) betweenSteps();
  };
  std::vector<int> nearest(static_cast<size_t>(std::max(recordCount, 0)), -1);
  const std::vector<DistinctRecord> distinct = DistinctEnabled(records, recordCount);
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
  // enabled records, scored sixteen at a time, some sixteen times cheaper a
  // record than a table entry. Patterns whose table would cost more than
  // their searches are left to the search.
  const std::vector<int64_t> supersets = SupersetCounts(distinct);
  std::vector<Pattern> patterns;
  for (int p = 0; p < PATTERN_COUNT; ++p) {
    const int64_t queryCount = groupStart[p + 1] - groupStart[p];
    if (queryCount > 0 && 16 * supersets[p] <= queryCount * enabledCount) {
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
      table.Reset(mask);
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
  const int threads =
      queries.size() < PARALLEL_QUERIES
          ? 1
          : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS));
  RunShares(std::min(threads, static_cast<int>(patterns.size())), answerPatterns);
  return nearest;
}
