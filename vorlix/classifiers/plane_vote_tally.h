// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorlix/classifiers/plane_impurity_tree.h"
#include "vorlix/points/class_grid.h"

// The type of most votes at one cell of a tally kept slot by slot (`cells`
// votes a slot), the smaller type on a tie; 0 where no type has a vote above 0.
inline uint8_t MostVoted(const std::vector<uint8_t>& types, const std::vector<double>& votes,
                         size_t cells, size_t cell) {
  int best = -1;
  for (size_t slot = 0; slot < types.size(); ++slot) {
    const double v = votes[slot * cells + cell];
    if (v <= 0.0) continue;
    const double b = best < 0 ? 0.0 : votes[static_cast<size_t>(best) * cells + cell];
    if (best < 0 || v > b || (v == b && types[slot] < types[best])) best = static_cast<int>(slot);
  }
  return best < 0 ? uint8_t{0} : types[best];
}

// Each cell's votes per type over the trees added so far, as
// plane_vote_tally_reference.h keeps them, with the same sums. The cuts of
// all trees so far part the plane into bands of columns and of rows; every
// tree answers one type in all cells of a band's crossing, so the tally keeps
// one vote per crossing and paints a band of rows at a time.
class VoteTally {
 public:
  explicit VoteTally(const ClassGrid& grid) : width(grid.Width()), height(grid.Height()) {}
  void Add(const PlaneImpurityTree& tree, double vote);
  void Paint(ClassGrid& grid) const;

 private:
  // Where each band after the first begins, ascending, inside (0, side).
  std::vector<int> columnCuts;
  std::vector<int> rowCuts;
  size_t Crossings() const { return (columnCuts.size() + 1) * (rowCuts.size() + 1); }
  // Adds the tree's cuts, the votes so far spread over the finer crossings.
  void Refine(const PlaneImpurityTree& tree);

  const int width;
  const int height;
  std::vector<uint8_t> types;
  std::vector<double> votes;  // slot by slot, each one vote per crossing, row band by row band
};
