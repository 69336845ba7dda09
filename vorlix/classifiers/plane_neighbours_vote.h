// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The vote of k nearest neighbours over the first `count` points in their
// order (nearest first): the type most of them have, a tie to the type whose
// first point comes first; 0 when count is 0. typeAt(n) is the type of the
// n-th point.
template <typename TypeAt>
uint8_t MajorityOfNearest(size_t count, const TypeAt& typeAt) {
  std::array<int, 256> votes{};
  std::array<size_t, 256> firstPlace{};
  for (size_t n = 0; n < count; ++n) {
    const uint8_t type = typeAt(n);
    if (votes[type]++ == 0) firstPlace[type] = n;
  }
  int best = -1;
  for (int t = 0; t < 256; ++t) {
    if (votes[t] == 0) continue;
    if (best < 0 || votes[t] > votes[best] ||
        (votes[t] == votes[best] && firstPlace[t] < firstPlace[best])) {
      best = t;
    }
  }
  return best < 0 ? uint8_t{0} : static_cast<uint8_t>(best);
}
