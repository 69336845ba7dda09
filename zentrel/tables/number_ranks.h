// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The numbers at given places of a column's numbers sorted, found without
// sorting them or copying them all: a count of the numbers in each of up to
// 65,536 equal slices of their range, then a sort of only the slices the
// places fall in. A column whose numbers all crowd into one slice costs what
// a selection over all of them costs.
class NumberRanks {
 public:
  // `numbers` NaN where a value is missing; must remain live and unchanged
  // while this object is in use.
  explicit NumberRanks(const std::vector<double>& numbers);

  // The numbers present (not NaN).
  int64_t Count() const { return count; }
  // The smallest of them; only when Count() > 0.
  double Smallest() const;
  // The number each of `places` (ascending, each below Count()) holds in
  // the numbers present sorted: equal, as a double, to what std::sort and
  // indexing would give, though of two zeros it may be the other sign.
  std::vector<double> At(const std::vector<int64_t>& places) const;

 private:
  size_t SliceOf(uint64_t key) const { return static_cast<size_t>((key - lowestKey) >> shift); }

  const std::vector<double>& numbers;
  int64_t count = 0;
  uint64_t lowestKey = UINT64_MAX;
  int shift = 0;
  // The numbers in each slice.
  std::vector<uint32_t> sliceCounts;
};
