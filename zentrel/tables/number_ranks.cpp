// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/number_ranks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSliceBits = 16;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

// A key per double whose unsigned order is the numbers' order (-0 just
// before +0): negative numbers with every bit turned, others with the sign set.
// (Copied bytes rather than std::bit_cast, which the web page's C++ library lacks.)
uint64_t KeyOf(double number) {
  uint64_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

double NumberOf(uint64_t key) {
  const uint64_t bits = (key & kSignBit) != 0 ? key & ~kSignBit : ~key;
  double number = 0;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

// The bits it takes to write `value`.
int BitWidth(uint64_t value) {
  int width = 0;
  for (; value != 0; value >>= 1) ++width;
  return width;
}

}  // namespace

NumberRanks::NumberRanks(const std::vector<double>& numbersIn) : numbers(numbersIn) {
  uint64_t highestKey = 0;
  for (const double number : numbers) {
    if (std::isnan(number)) continue;
    const uint64_t key = KeyOf(number);
    lowestKey = std::min(lowestKey, key);
    highestKey = std::max(highestKey, key);
    ++count;
  }
  if (count == 0) return;
  const int rangeBits = BitWidth(highestKey - lowestKey);
  shift = rangeBits > kSliceBits ? rangeBits - kSliceBits : 0;
  sliceCounts.assign(SliceOf(highestKey) + 1, 0);
  for (const double number : numbers) {
    if (!std::isnan(number)) ++sliceCounts[SliceOf(KeyOf(number))];
  }
}

double NumberRanks::Smallest() const { return NumberOf(lowestKey); }

std::vector<double> NumberRanks::At(const std::vector<int64_t>& places) const {
  // Each place's slice and its place among the slice's numbers.
  std::vector<size_t> placeSlices;
  std::vector<int64_t> placesInSlice;
  size_t slice = 0;
  int64_t before = 0;  // numbers in the slices before `slice`
  for (const int64_t place : places) {
    while (before + sliceCounts[slice] <= place) before += sliceCounts[slice++];
    placeSlices.push_back(slice);
    placesInSlice.push_back(place - before);
  }
  // The numbers of the slices wanted, each slice's in a block of its own.
  std::vector<int32_t> blockOf(sliceCounts.size(), -1);
  std::vector<size_t> blockStarts;
  size_t keyCount = 0;
  for (const size_t wanted : placeSlices) {
    if (blockOf[wanted] >= 0) continue;
    blockOf[wanted] = static_cast<int32_t>(blockStarts.size());
    blockStarts.push_back(keyCount);
    keyCount += sliceCounts[wanted];
  }
  std::vector<uint64_t> keys(keyCount);
  std::vector<size_t> filled = blockStarts;
  for (const double number : numbers) {
    if (std::isnan(number)) continue;
    const uint64_t key = KeyOf(number);
    const int32_t block = blockOf[SliceOf(key)];
    if (block >= 0) keys[filled[static_cast<size_t>(block)]++] = key;
  }
  std::vector<double> found;
  size_t sortedUpTo = 0;  // within the block of the place before, keys below are in place
  for (size_t i = 0; i < places.size(); ++i) {
    const size_t start = blockStarts[static_cast<size_t>(blockOf[placeSlices[i]])];
    if (i == 0 || placeSlices[i] != placeSlices[i - 1]) sortedUpTo = start;
    const auto nth = keys.begin() + static_cast<std::ptrdiff_t>(start + placesInSlice[i]);
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(start + sliceCounts[placeSlices[i]]);
    std::nth_element(keys.begin() + static_cast<std::ptrdiff_t>(sortedUpTo), nth, end);
    sortedUpTo = start + static_cast<size_t>(placesInSlice[i]);
    found.push_back(NumberOf(*nth));
  }
  return found;
}
