// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

Pattern PatternOf(const SurveyRecord& record) {
  Pattern pattern = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (record.code[j] != NA_CODE) pattern = static_cast<Pattern>(pattern | 1 << j);
  }
  return pattern;
}

namespace {

// Every bit of the input reaches the low bits, which pick a key's slot.
uint64_t Mixed(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

}  // namespace

uint64_t HashOf(const Key& key) { return Mixed(key.low ^ Mixed(key.high)); }

void LastOfKey::Reset(const Key& keyMask, int64_t expected) {
  mask = keyMask;
  slots.assign(std::bit_ceil(static_cast<size_t>(std::max<int64_t>(8, expected)) * 2), Slot{});
  used = 0;
}

void LastOfKey::Keep(int ref, int last) {
  if (2 * (used + 1) > slots.size()) Grow();
  Slot& slot = Find(KeyOfRef(ref));
  if (slot.ref < 0) {
    slot.ref = ref;
    ++used;
  }
  slot.last = std::max(slot.last, last);
}

int LastOfKey::Last(const Key& key) const {
  const size_t wrap = slots.size() - 1;
  for (size_t s = HashOf(key) & wrap;; s = (s + 1) & wrap) {
    if (slots[s].ref < 0 || KeyOfRef(slots[s].ref) == key) return slots[s].last;
  }
}

LastOfKey::Slot& LastOfKey::Find(const Key& key) {
  const size_t wrap = slots.size() - 1;
  for (size_t s = HashOf(key) & wrap;; s = (s + 1) & wrap) {
    if (slots[s].ref < 0 || KeyOfRef(slots[s].ref) == key) return slots[s];
  }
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
  return distinct;
}
