// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_vote_tally.h"

#include <algorithm>

namespace {

// The cuts with those of the tree on the axis that fall inside (0, side):
// a cell goes left of a cut at t when its coordinate is below t, so a cut
// at 0 or below, or at the side or beyond, parts no cells.
std::vector<int> WithCuts(const std::vector<int>& cuts, const PlaneImpurityTree& tree, int axis,
                          int side) {
  std::vector<int> all = cuts;
  for (const PlaneImpurityNode& node : tree.nodes) {
    if (node.axis == axis && node.threshold > 0 && node.threshold < side) {
      all.push_back(static_cast<int>(node.threshold));
    }
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// The first cell of band `band`.
int BandStart(const std::vector<int>& cuts, size_t band) { return band == 0 ? 0 : cuts[band - 1]; }

// For each band of `finer`, the band of `coarser` (whose cuts it holds) that
// holds it.
std::vector<size_t> CoarserBands(const std::vector<int>& coarser, const std::vector<int>& finer) {
  std::vector<size_t> bands(finer.size() + 1);
  size_t band = 0;
  for (size_t b = 0; b < bands.size(); ++b) {
    const int start = BandStart(finer, b);
    while (band < coarser.size() && coarser[band] <= start) ++band;
    bands[b] = band;
  }
  return bands;
}

}  // namespace

void VoteTally::Refine(const PlaneImpurityTree& tree) {
  std::vector<int> columns = WithCuts(columnCuts, tree, 0, width);
  std::vector<int> rows = WithCuts(rowCuts, tree, 1, height);
  if (columns.size() == columnCuts.size() && rows.size() == rowCuts.size()) return;
  const std::vector<size_t> oldColumn = CoarserBands(columnCuts, columns);
  const std::vector<size_t> oldRow = CoarserBands(rowCuts, rows);
  const size_t oldCrossings = Crossings();
  const size_t oldColumns = columnCuts.size() + 1;
  const size_t crossings = (columns.size() + 1) * (rows.size() + 1);
  std::vector<double> finer(types.size() * crossings);
  for (size_t slot = 0; slot < types.size(); ++slot) {
    for (size_t r = 0; r < oldRow.size(); ++r) {
      for (size_t c = 0; c < oldColumn.size(); ++c) {
        finer[slot * crossings + r * oldColumn.size() + c] =
            votes[slot * oldCrossings + oldRow[r] * oldColumns + oldColumn[c]];
      }
    }
  }
  columnCuts = std::move(columns);
  rowCuts = std::move(rows);
  votes = std::move(finer);
}

void VoteTally::Add(const PlaneImpurityTree& tree, double vote) {
  Refine(tree);
  const size_t crossings = Crossings();
  size_t crossing = 0;
  for (size_t r = 0; r <= rowCuts.size(); ++r) {
    for (size_t c = 0; c <= columnCuts.size(); ++c, ++crossing) {
      const uint8_t type = tree.TypeAt(BandStart(columnCuts, c), BandStart(rowCuts, r));
      size_t slot = 0;
      while (slot < types.size() && types[slot] != type) ++slot;
      if (slot == types.size()) {
        types.push_back(type);
        votes.resize(types.size() * crossings, 0.0);
      }
      votes[slot * crossings + crossing] += vote;
    }
  }
}

void VoteTally::Paint(ClassGrid& grid) const {
  if (width <= 0 || height <= 0) return;
  const size_t crossings = Crossings();
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (size_t r = 0; r <= rowCuts.size(); ++r) {
    for (size_t c = 0; c <= columnCuts.size(); ++c) {
      const int end = c < columnCuts.size() ? columnCuts[c] : width;
      std::fill(row.begin() + BandStart(columnCuts, c), row.begin() + end,
                MostVoted(types, votes, crossings, r * (columnCuts.size() + 1) + c));
    }
    const int last = r < rowCuts.size() ? rowCuts[r] : height;
    for (int y = BandStart(rowCuts, r); y < last; ++y) grid.CopyRow(y, 0, width, row.data());
  }
}
