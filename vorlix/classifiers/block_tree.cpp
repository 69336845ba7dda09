// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/block_tree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Blocks along a side of this many pixels; none for an empty side.
int BlocksAlong(int pixels) {
  return pixels > 0 ? (pixels + TREE_CLASSIFICATION_STEP - 1) / TREE_CLASSIFICATION_STEP : 0;
}

// The pixel edge of block edge `block` along a side starting at `low` and
// ending (exclusive) at `high`.
int EdgeOf(int low, int high, int block) {
  return static_cast<int>(std::min<int64_t>(
      int64_t{low} + int64_t{block} * TREE_CLASSIFICATION_STEP, int64_t{high}));
}

uint8_t MajorityLabel(double sum1, double sum2) {
  if (sum1 > sum2) return 1;
  if (sum1 < sum2) return 2;
  return 0;
}

constexpr uint8_t UNDECIDED = 3;

// The label of a side whose literal sums S1 and S2 add count1 and count2
// non-negative weights one by one, from other sums A1 and A2 of the same
// weights in which no weight passes more than count + depth additions.
// Each of S and A lies within gamma(count + depth) * E of the exact sum E,
// gamma(k) = k u / (1 - k u) with u = 2^-53, so |S - A| < 4 (count + depth)
// u A. Where A1 and A2 lie farther apart than both allowances, S1 and S2 are
// ordered as they are; NaN and infinite sums fail both tests.
uint8_t BoundedLabel(double sum1, int count1, double sum2, int count2, int depth) {
  if (count1 == 0 && count2 == 0) return 0;  // both sums are exactly 0
  constexpr double UNIT_ROUNDOFF = 0x1p-53;
  const double allowance =
      4 * UNIT_ROUNDOFF *
      (static_cast<double>(count1 + depth) * sum1 + static_cast<double>(count2 + depth) * sum2);
  if (sum1 - sum2 > allowance) return 1;
  if (sum2 - sum1 > allowance) return 2;
  return UNDECIDED;
}

// Non-negative and either 0 or far above the smallest normal double, so
// that every sum of such weights is rounded by at most half its last bit.
bool Bounded(double w) { return w == 0 || (w >= 0x1p-900); }

}  // namespace

BlockTree::BlockTree(const PointStore& store, const PlaneRect& root) : root(root) {
  columns = BlocksAlong(root.right - root.left);
  rows = BlocksAlong(root.bottom - root.top);
  if (columns == 0 || rows == 0) columns = rows = 0;
  tallies.resize(static_cast<size_t>(BlockCount()));
  for (int i = 0; i < store.trainingCount; ++i) {
    const PlanePoint& p = store.trainingPoints[i];
    if (!root.Holds(p.x, p.y)) continue;
    const TreePoint point{p.x,
                          p.y,
                          i,
                          (p.x - root.left) / TREE_CLASSIFICATION_STEP,
                          (p.y - root.top) / TREE_CLASSIFICATION_STEP,
                          p.type};
    points.push_back(point);
    BlockTally& tally = tallies[static_cast<size_t>(point.row * columns + point.column)];
    ++tally.count;
    if (p.type <= 2) ++tally.ofType[p.type];
  }
  // An all-0 work grid gets right only the points of type 0.
  for (BlockTally& tally : tallies) tally.wrongUnpainted = tally.count - tally.ofType[0];
  const size_t longest = static_cast<size_t>(std::max(columns, rows));
  for (std::vector<double>* sums : {&line1, &line2, &low1, &low2, &high1, &high2}) {
    sums->resize(longest);
  }
  for (std::vector<int>* counts :
       {&lineCount1, &lineCount2, &lowCount1, &lowCount2, &highCount1, &highCount2}) {
    counts->resize(longest);
  }
  lowLabels.resize(longest);
  highLabels.resize(longest);
  lineTotal.resize(longest);
  wrongOfLine.resize(longest);
  paintOfLine.resize(longest);
}

void BlockTree::ReadWorkCells(const ClassGrid& workGrid) {
  for (BlockTally& tally : tallies) tally.wrongUnpainted = 0;
  for (const TreePoint& p : points) {
    if (p.type != workGrid.At(p.x, p.y)) {
      ++tallies[static_cast<size_t>(p.row * columns + p.column)].wrongUnpainted;
    }
  }
}

bool BlockTree::Grow(std::span<const double> treeWeights, std::vector<uint8_t>& workBlocks,
                     std::vector<uint8_t>& classBlocks) {
  weights = treeWeights;
  work = &workBlocks;
  cls = &classBlocks;
  workBlocks.assign(static_cast<size_t>(BlockCount()), UNPAINTED);
  classBlocks.assign(static_cast<size_t>(BlockCount()), UNPAINTED);
  order.resize(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  partitionScratch.resize(points.size());
  SumBlocks();
  const Region whole{0, columns, 0, rows, 0, static_cast<int>(points.size())};
  if (BlockCount() == 0) {
    // No blocks: an empty root, too small whatever its other side.
    if (leaves != nullptr) leaves->push_back(root);
    return false;
  }
  return GrowRegion(whole);
}

int BlockTree::BlockOf(int x, int y) const {
  if (BlockCount() == 0 || !root.Holds(x, y)) return -1;
  return (y - root.top) / TREE_CLASSIFICATION_STEP * columns +
         (x - root.left) / TREE_CLASSIFICATION_STEP;
}

void BlockTree::PaintBlocks(const std::vector<uint8_t>& blocks, ClassGrid& grid) const {
  for (int row = 0; row < rows; ++row) {
    const uint8_t* labels = blocks.data() + static_cast<size_t>(row) * columns;
    const int top = EdgeOf(root.top, root.bottom, row);
    const int bottom = EdgeOf(root.top, root.bottom, row + 1);
    // Runs of neighbouring blocks with one label are filled in one go.
    for (int column = 0; column < columns;) {
      const uint8_t label = labels[column];
      int end = column + 1;
      while (end < columns && labels[end] == label) ++end;
      if (label != UNPAINTED) {
        const int left = EdgeOf(root.left, root.right, column);
        const int right = EdgeOf(root.left, root.right, end);
        for (int y = top; y < bottom; ++y) grid.FillRow(y, left, right, label);
      }
      column = end;
    }
  }
}

PlaneRect BlockTree::PixelsOf(const Region& region) const {
  return PlaneRect{EdgeOf(root.left, root.right, region.column0),
                   EdgeOf(root.top, root.bottom, region.row0),
                   EdgeOf(root.left, root.right, region.column1),
                   EdgeOf(root.top, root.bottom, region.row1)};
}

bool BlockTree::GrowRegion(const Region& region) {
  const PlaneRect pixels = PixelsOf(region);
  if (pixels.right - pixels.left < MIN_RECT || pixels.bottom - pixels.top < MIN_RECT) {
    if (leaves != nullptr) leaves->push_back(pixels);
    return false;
  }
  const Choice onX = BestSplit(region, SPLIT_ON_X);
  const Choice onY = BestSplit(region, SPLIT_ON_Y);
  // Equal errors cut horizontally.
  const bool cutOnX = onX.error < onY.error;
  const Choice& chosen = cutOnX ? onX : onY;
  if (chosen.step == 0) {
    if (leaves != nullptr) leaves->push_back(pixels);
    return true;
  }

  Region low, high;
  CutAt(region, cutOnX ? SPLIT_ON_X : SPLIT_ON_Y, chosen.step, &low, &high);
  // The chosen labels always go to classGrid, a label of 0 too.
  Paint(*cls, low, chosen.lowLabel);
  Paint(*cls, high, chosen.highLabel);
  const double errLow = RegionError(low);
  const double errHigh = RegionError(high);
  for (const auto& [side, error] : {std::pair(&low, errLow), std::pair(&high, errHigh)}) {
    if (error > 0) {
      GrowRegion(*side);
    } else if (leaves != nullptr) {
      leaves->push_back(PixelsOf(*side));
    }
  }
  return true;
}

// Painting a candidate leaves each line of blocks across the axis either as
// it was before the search or all one label, so the points each line gets
// wrong are kept per line and the region's error follows from a running
// total, in place of counting every block of the region again. The work
// blocks get the last candidate's paint at the end, as painting each
// candidate in turn would leave them.
BlockTree::Choice BlockTree::BestSplit(const Region& region, int axis) {
  const bool onX = axis == SPLIT_ON_X;
  const int lo = onX ? region.column0 : region.row0;
  const int candidates = (onX ? region.column1 : region.row1) - lo;
  LabelSides(region, axis, candidates);
  const int across0 = onX ? region.row0 : region.column0;
  const int across1 = onX ? region.row1 : region.column1;
  const auto blockAt = [&](int line, int across) {
    return static_cast<size_t>(onX ? across * columns + line : line * columns + across);
  };
  int wrong = 0;
  for (int k = 0; k < candidates; ++k) {
    int lineWrong = 0;
    int lineCount = 0;
    for (int a = across0; a < across1; ++a) {
      const size_t block = blockAt(lo + k, a);
      const BlockTally& tally = tallies[block];
      lineCount += tally.count;
      const uint8_t label = (*work)[block];
      lineWrong += label == UNPAINTED ? tally.wrongUnpainted
                                      : tally.count - (label <= 2 ? tally.ofType[label] : 0);
    }
    lineTotal[k] = lineCount;
    wrongOfLine[k] = lineWrong;
    paintOfLine[k] = 0;
    wrong += lineWrong;
  }
  const auto paintLines = [&](int from, int to, uint8_t label) {
    for (int k = from; k < to; ++k) {
      const int now = lineTotal[k] - (label == 1 ? lineCount1[k] : lineCount2[k]);
      wrong += now - wrongOfLine[k];
      wrongOfLine[k] = now;
      paintOfLine[k] = label;
    }
  };
  const int inside = region.last - region.first;
  Choice best;
  for (int step = 0; step < candidates; ++step) {
    const uint8_t lowLabel = lowLabels[step];
    const uint8_t highLabel = highLabels[step];
    if (lowLabel != 0) paintLines(0, step, lowLabel);
    if (highLabel != 0) paintLines(step, candidates, highLabel);
    const double e = inside == 0 ? 0 : static_cast<double>(wrong) / static_cast<double>(inside);
    if (step == 0 || e < best.error) best = Choice{step, e, lowLabel, highLabel};
  }
  for (int k = 0; k < candidates; ++k) {
    if (paintOfLine[k] == 0) continue;
    for (int a = across0; a < across1; ++a) (*work)[blockAt(lo + k, a)] = paintOfLine[k];
  }
  return best;
}

void BlockTree::SumBlocks() {
  blockWeight1.assign(tallies.size(), 0.0);
  blockWeight2.assign(tallies.size(), 0.0);
  bounded = true;
  for (const TreePoint& p : points) {
    if (p.type != 1 && p.type != 2) continue;
    const double w = weights[static_cast<size_t>(p.slot)];
    bounded = bounded && Bounded(w);
    const size_t block = static_cast<size_t>(p.row * columns + p.column);
    (p.type == 1 ? blockWeight1 : blockWeight2)[block] += w;
  }
}

// Every candidate's labels: from the block sums where their bounds decide,
// otherwise from the literal sums.
void BlockTree::LabelSides(const Region& region, int axis, int candidates) {
  const bool onX = axis == SPLIT_ON_X;
  const int lo = onX ? region.column0 : region.row0;
  // Line `line` of blocks across the axis, block `across` along it.
  const auto blockAt = [&](int line, int across) {
    return static_cast<size_t>(onX ? across * columns + line : line * columns + across);
  };
  const int across0 = onX ? region.row0 : region.column0;
  const int across1 = onX ? region.row1 : region.column1;
  for (int k = 0; k < candidates; ++k) {
    double sum1 = 0, sum2 = 0;
    int count1 = 0, count2 = 0;
    for (int a = across0; a < across1; ++a) {
      const size_t block = blockAt(lo + k, a);
      sum1 += blockWeight1[block];
      sum2 += blockWeight2[block];
      count1 += tallies[block].ofType[1];
      count2 += tallies[block].ofType[2];
    }
    line1[k] = sum1;
    line2[k] = sum2;
    lineCount1[k] = count1;
    lineCount2[k] = count2;
  }
  // Candidate k's low side holds the lines before k, its high side the rest.
  double sum1 = 0, sum2 = 0;
  int count1 = 0, count2 = 0;
  for (int k = 0; k < candidates; ++k) {
    low1[k] = sum1, low2[k] = sum2, lowCount1[k] = count1, lowCount2[k] = count2;
    sum1 += line1[k], sum2 += line2[k], count1 += lineCount1[k], count2 += lineCount2[k];
  }
  sum1 = sum2 = 0;
  count1 = count2 = 0;
  for (int k = candidates - 1; k >= 0; --k) {
    sum1 += line1[k], sum2 += line2[k], count1 += lineCount1[k], count2 += lineCount2[k];
    high1[k] = sum1, high2[k] = sum2, highCount1[k] = count1, highCount2[k] = count2;
  }
  const int depth = (region.column1 - region.column0) + (region.row1 - region.row0);
  for (int k = 0; k < candidates; ++k) {
    lowLabels[k] = bounded ? BoundedLabel(low1[k], lowCount1[k], low2[k], lowCount2[k], depth)
                           : UNDECIDED;
    if (lowLabels[k] == UNDECIDED) lowLabels[k] = LiteralLabel(region, axis, lo + k, true);
    highLabels[k] = bounded
                        ? BoundedLabel(high1[k], highCount1[k], high2[k], highCount2[k], depth)
                        : UNDECIDED;
    if (highLabels[k] == UNDECIDED) highLabels[k] = LiteralLabel(region, axis, lo + k, false);
  }
}

// The label of one side of the cut before block line `cut`, from its sums
// added point by point in slot order, as the literal search adds them.
uint8_t BlockTree::LiteralLabel(const Region& region, int axis, int cut, bool lowSide) const {
  double sum1 = 0;
  double sum2 = 0;
  for (int i = region.first; i < region.last; ++i) {
    const TreePoint& p = points[static_cast<size_t>(order[static_cast<size_t>(i)])];
    if (p.type != 1 && p.type != 2) continue;
    if (((axis == SPLIT_ON_X ? p.column : p.row) < cut) != lowSide) continue;
    (p.type == 1 ? sum1 : sum2) += weights[static_cast<size_t>(p.slot)];
  }
  return MajorityLabel(sum1, sum2);
}

double BlockTree::RegionError(const Region& region) const {
  const int inside = region.last - region.first;
  if (inside == 0) return 0;
  int wrong = 0;
  for (int row = region.row0; row < region.row1; ++row) {
    for (int column = region.column0; column < region.column1; ++column) {
      const size_t block = static_cast<size_t>(row * columns + column);
      const BlockTally& tally = tallies[block];
      const uint8_t label = (*work)[block];
      if (label == UNPAINTED) {
        wrong += tally.wrongUnpainted;
      } else {
        wrong += tally.count - (label <= 2 ? tally.ofType[label] : 0);
      }
    }
  }
  return static_cast<double>(wrong) / static_cast<double>(inside);
}

void BlockTree::Paint(std::vector<uint8_t>& blocks, const Region& region, uint8_t label) const {
  for (int row = region.row0; row < region.row1; ++row) {
    std::fill(blocks.begin() + row * columns + region.column0,
              blocks.begin() + row * columns + region.column1, label);
  }
}

// Splits the region, and its points keeping their slot order, at `step`
// blocks from its low edge along `axis`.
void BlockTree::CutAt(const Region& region, int axis, int step, Region* low, Region* high) {
  *low = region;
  *high = region;
  int cut;
  if (axis == SPLIT_ON_X) {
    cut = low->column1 = high->column0 = region.column0 + step;
  } else {
    cut = low->row1 = high->row0 = region.row0 + step;
  }
  int kept = region.first;
  int moved = 0;
  for (int i = region.first; i < region.last; ++i) {
    const int index = order[static_cast<size_t>(i)];
    const TreePoint& p = points[static_cast<size_t>(index)];
    if ((axis == SPLIT_ON_X ? p.column : p.row) < cut) {
      order[static_cast<size_t>(kept++)] = index;
    } else {
      partitionScratch[static_cast<size_t>(moved++)] = index;
    }
  }
  std::copy_n(partitionScratch.begin(), moved, order.begin() + kept);
  low->last = high->first = kept;
}
