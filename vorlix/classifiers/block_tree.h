// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vorlix/classifiers/grid_tree.h"

// A block's label where no paint has reached it: its cells keep what they held.
constexpr uint8_t UNPAINTED = 255;

// The grid tree grown on blocks rather than cells, with the same result.
//
// Every line a grid tree paints along lies a whole number of
// TREE_CLASSIFICATION_STEP pixels from the root's left or top edge: the root
// starts there, every candidate lies whole steps from its region's low edge,
// and every region's low edge is the root's or an earlier cut. So each paint
// covers whole blocks of 75 x 75 pixels (narrower along the root's right and
// bottom edges), and a candidate's error can be counted per block from a
// tally of the point types in it.
//
// The labels come from weighted sums that the literal search adds point by
// point in slot order, and another order can round a near-tie the other way.
// So each side's sums are first formed from per-block sums, with a bound on
// how far that can lie from the literal sum; only where the two classes' sums
// lie within their bounds of each other is the side summed again, point by
// point in slot order, as the literal search does.
class BlockTree {
 public:
  // The training points inside `root` (in slot order) and the blocks of
  // `root`. The points must not change while the object is in use.
  BlockTree(const PointStore& points, const PlaneRect& root);

  // Takes the cells under the points from the work grid the tree will be
  // painted into; without this call the work grid is taken as all 0.
  void ReadWorkCells(const ClassGrid& workGrid);

  // Grows one tree with these weights (indexed by training slot). Afterwards
  // workBlocks and classBlocks hold, for every block, the label of the last
  // paint of the work grid, and of classGrid, that covered it, or UNPAINTED.
  // Both may be one vector, when the work grid is classGrid itself. False
  // when the root is too small to consider.
  bool Grow(std::span<const double> weights, std::vector<uint8_t>& workBlocks,
            std::vector<uint8_t>& classBlocks);

  // Each Grow from now on adds the pixels of every leaf of its tree, the
  // regions it leaves uncut, to *into (nullptr: none kept).
  void KeepLeaves(std::vector<PlaneRect>* into) { leaves = into; }

  int BlockCount() const { return columns * rows; }
  // The block holding pixel (x, y) of the root, or -1 outside it.
  int BlockOf(int x, int y) const;
  // Writes every painted block's label into its cells of grid, row by row.
  void PaintBlocks(const std::vector<uint8_t>& blocks, ClassGrid& grid) const;

 private:
  struct TreePoint {
    int x;
    int y;
    int slot;
    int column;  // of its block
    int row;
    uint8_t type;
  };
  // The points of one block by type, and how many of them the work grid's
  // cells get wrong before any paint.
  struct BlockTally {
    int count = 0;
    int ofType[3] = {0, 0, 0};  // types 0, 1, 2; other types match no label
    int wrongUnpainted = 0;
  };
  // Blocks [column0, column1) x [row0, row1) with the points inside, which
  // are points[order[first]] ... points[order[last - 1]], in slot order.
  struct Region {
    int column0, column1, row0, row1;
    int first, last;
  };
  struct Choice {
    int step = 0;  // the candidate, in steps from the region's low edge
    double error = 0;
    uint8_t lowLabel = 0;
    uint8_t highLabel = 0;
  };

  bool GrowRegion(const Region& region);
  Choice BestSplit(const Region& region, int axis);
  void SumBlocks();
  void LabelSides(const Region& region, int axis, int candidates);
  uint8_t LiteralLabel(const Region& region, int axis, int cut, bool lowSide) const;
  double RegionError(const Region& region) const;
  void Paint(std::vector<uint8_t>& blocks, const Region& region, uint8_t label) const;
  void CutAt(const Region& region, int axis, int step, Region* low, Region* high);
  PlaneRect PixelsOf(const Region& region) const;

  PlaneRect root;
  int columns = 0;
  int rows = 0;
  std::vector<TreePoint> points;
  std::vector<BlockTally> tallies;

  std::vector<PlaneRect>* leaves = nullptr;
  // For the tree being grown.
  std::span<const double> weights;
  std::vector<uint8_t>* work = nullptr;
  std::vector<uint8_t>* cls = nullptr;
  std::vector<int> order;
  std::vector<int> partitionScratch;
  // The weights of types 1 and 2 in each block, summed in any order.
  std::vector<double> blockWeight1, blockWeight2;
  // Whether those sums can be trusted with their bounds: no weight is
  // negative, NaN or so small that its sums lose more than their last bit.
  bool bounded = false;
  // Per line of blocks across the axis, then per candidate and side: the
  // weights of types 1 and 2 and how many of each there are.
  std::vector<double> line1, line2, low1, low2, high1, high2;
  std::vector<int> lineCount1, lineCount2, lowCount1, lowCount2, highCount1, highCount2;
  std::vector<uint8_t> lowLabels, highLabels;
  // Per line of blocks across the axis while a search paints its
  // candidates: how many points it holds, how many of them it gets wrong
  // now, and the label it is painted with (0 while it is as it was).
  std::vector<int> lineTotal, wrongOfLine;
  std::vector<uint8_t> paintOfLine;
};
