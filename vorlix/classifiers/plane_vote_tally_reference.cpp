// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_vote_tally_reference.h"

#include "vorlix/classifiers/plane_vote_tally.h"

namespace reference {

void VoteTally::Add(const PlaneImpurityTree& tree, double vote) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t type = tree.TypeAt(x, y);
      int slot = 0;
      while (slot < static_cast<int>(types.size()) && types[slot] != type) ++slot;
      if (slot == static_cast<int>(types.size())) {
        types.push_back(type);
        // Votes lie slot by slot, so a new type's zeros go at the end and the sums already held
        // keep their indices.
        votes.resize(types.size() * Cells(), 0.0);
      }
      // On a 4 by 3 grid, slot 1 at x 2, y 1 is index 12 + 4 + 2 = 18.
      votes[slot * Cells() + static_cast<size_t>(y) * width + x] += vote;
    }
  }
}

void VoteTally::Paint(ClassGrid& grid) const {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Shares MostVoted with the banded tally, so both settle ties alike.
      grid.Set(x, y, MostVoted(types, votes, Cells(), static_cast<size_t>(y) * width + x));
    }
  }
}

}  // namespace reference
