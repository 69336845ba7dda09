// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zentrel/data/survey_record.h"

// The records' answers as keys of hash tables, for the lookups that answer
// one-neighbour queries without a scan.

// A pattern of answered questions: bit j for question j, 1..13.
using Pattern = uint16_t;
inline constexpr int PATTERN_COUNT = 1 << ATTRIBUTE_COUNT;
inline constexpr Pattern ALL_QUESTIONS = PATTERN_COUNT - 2;

// The codes of questions 1..13 as bytes 0..12 of two words, laid out as
// bytes whatever the byte order; masking keeps the codes of one pattern.
struct Key {
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const Key&) const = default;
};

inline Key KeyOf(const SurveyRecord& record) {
  uint8_t bytes[16] = {};
  std::memcpy(bytes, record.code + 1, ATTRIBUTE_COUNT - 1);
  Key key;
  std::memcpy(&key.low, bytes, 8);
  std::memcpy(&key.high, bytes + 8, 8);
  return key;
}

// Bytes taken eight to a word.
inline constexpr uint64_t LOW_BITS = 0x0101010101010101u;
inline constexpr uint64_t HIGH_BITS = 0x8080808080808080u;

// 0x80 in every byte of x that is zero, 0 in every other byte.
inline uint64_t ZeroBytes(uint64_t x) {
  const uint64_t low7 = (x & ~HIGH_BITS) + ~HIGH_BITS;
  return ~(low7 | x | ~HIGH_BITS);
}

// How many bytes of x hold 0x80 (the others holding 0).
inline int CountMarked(uint64_t x) { return static_cast<int>(((x >> 7) * LOW_BITS) >> 56); }

// 0xFF in the bytes of the pattern's questions, 0 in the others.
inline Key MaskOf(Pattern pattern) {
  uint8_t bytes[16] = {};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) bytes[j - 1] = (pattern >> j & 1) != 0 ? 0xFF : 0;
  Key mask;
  std::memcpy(&mask.low, bytes, 8);
  std::memcpy(&mask.high, bytes + 8, 8);
  return mask;
}

inline Key Masked(const Key& key, const Key& mask) {
  return {key.low & mask.low, key.high & mask.high};
}

inline Pattern PatternOf(const SurveyRecord& record) {
  Pattern pattern = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (record.code[j] != NA_CODE) pattern = static_cast<Pattern>(pattern | 1 << j);
  }
  return pattern;
}

// Every bit of the input reaches the low bits, which pick a key's slot.
inline uint64_t Mixed(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

inline uint64_t HashOf(const Key& key) { return Mixed(key.low ^ Mixed(key.high)); }

// One enabled record of each distinct set of codes, the last in the table:
// any pattern's key of it is the key of all its copies.
struct DistinctRecord {
  Key key;
  Pattern pattern;
  int last;
};

// The enabled records' distinct sets of codes, grouped by pattern (see
// GroupByPattern).
std::vector<DistinctRecord> DistinctEnabled(const SurveyRecord* records, int recordCount);

// Puts the records of each pattern together, the patterns in increasing
// order; the order within a group is left open.
void GroupByPattern(std::vector<DistinctRecord>& distinct);
// Where each pattern's group starts in records grouped by pattern, and at
// PATTERN_COUNT their count.
std::vector<int> PatternStarts(const std::vector<DistinctRecord>& distinct);

// Keys, each with an int. Open addressing, at most three quarters full (a
// slot of 24 bytes for each key: the tables are the largest thing a run
// holds); a slot holds its key, so that a probe reads nothing else.
class ValueOfKey {
 public:
  // Room for `expected` keys before the table grows.
  explicit ValueOfKey(size_t expected = 0) {
    slots.assign(std::bit_ceil(std::max<size_t>(8, expected / 3 * 4 + 4)), Slot{});
  }

  // The value of `key`, which is added with `value` when it has none.
  int& Add(const Key& key, int value) {
    Slot* slot = Find(key);
    if (slot->used) return slot->value;
    if (4 * (used + 1) > 3 * slots.size()) {
      Grow();
      slot = Find(key);
    }
    *slot = {key, value, true};
    ++used;
    return slot->value;
  }

  // The value of `key`, null when it has none.
  int* Value(const Key& key) {
    Slot* slot = Find(key);
    return slot->used ? &slot->value : nullptr;
  }

 private:
  struct Slot {
    Key key;
    int value = 0;
    bool used = false;
  };

  Slot* Find(const Key& key) {
    const size_t wrap = slots.size() - 1;
    for (size_t s = HashOf(key) & wrap;; s = (s + 1) & wrap) {
      if (!slots[s].used || slots[s].key == key) return &slots[s];
    }
  }
  void Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& slot : old) {
      if (slot.used) *Find(slot.key) = slot;
    }
  }

  std::vector<Slot> slots;
  size_t used = 0;
};
