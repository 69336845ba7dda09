// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "vorlix/classifiers/plane_impurity_tree.h"
#include "vorlix/points/class_grid.h"

namespace reference {

// Each cell's votes per type over the trees added so far, kept cell by cell:
// the votes of multi-class boosting as they are defined.
class VoteTally {
 public:
  explicit VoteTally(const ClassGrid& grid) : width(grid.Width()), height(grid.Height()) {}
  // Adds the vote to the type the tree answers at each cell.
  void Add(const PlaneImpurityTree& tree, double vote);
  // Gives each cell the type of most votes, the smaller on a tie; 0 where
  // no type has a vote above 0.
  void Paint(ClassGrid& grid) const;

 private:
  size_t Cells() const { return static_cast<size_t>(width) * height; }
  const int width;
  const int height;
  std::vector<uint8_t> types;
  std::vector<double> votes;  // slot by slot, each one vote per cell
};

}  // namespace reference
