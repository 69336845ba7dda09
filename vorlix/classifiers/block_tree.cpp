#include "vorlix/classifiers/block_tree.h"

#include <algorithm>
#include <cstdint>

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
  for (std::vector<double>* sums : {&low1, &low2, &high1, &high2}) sums->resize(longest);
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
  const Region whole{0, columns, 0, rows, 0, static_cast<int>(points.size())};
  if (BlockCount() == 0) {
    // No blocks: an empty root, too small whatever its other side.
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
    return false;
  }
  const Choice onX = BestSplit(region, SPLIT_ON_X);
  const Choice onY = BestSplit(region, SPLIT_ON_Y);
  // Equal errors cut horizontally.
  const bool cutOnX = onX.error < onY.error;
  const Choice& chosen = cutOnX ? onX : onY;
  if (chosen.step == 0) return true;

  Region low, high;
  CutAt(region, cutOnX ? SPLIT_ON_X : SPLIT_ON_Y, chosen.step, &low, &high);
  // The chosen labels always go to classGrid, a label of 0 too.
  Paint(*cls, low, chosen.lowLabel);
  Paint(*cls, high, chosen.highLabel);
  const double errLow = RegionError(low);
  const double errHigh = RegionError(high);
  if (errLow > 0) GrowRegion(low);
  if (errHigh > 0) GrowRegion(high);
  return true;
}

BlockTree::Choice BlockTree::BestSplit(const Region& region, int axis) {
  const int lo = axis == SPLIT_ON_X ? region.column0 : region.row0;
  const int candidates = (axis == SPLIT_ON_X ? region.column1 : region.row1) - lo;
  SumSides(region, axis, candidates);
  Choice best;
  for (int step = 0; step < candidates; ++step) {
    const uint8_t lowLabel = MajorityLabel(low1[step], low2[step]);
    const uint8_t highLabel = MajorityLabel(high1[step], high2[step]);
    Region lowPart = region;
    Region highPart = region;
    if (axis == SPLIT_ON_X) {
      lowPart.column1 = highPart.column0 = lo + step;
    } else {
      lowPart.row1 = highPart.row0 = lo + step;
    }
    if (lowLabel != 0) Paint(*work, lowPart, lowLabel);
    if (highLabel != 0) Paint(*work, highPart, highLabel);
    const double e = RegionError(region);
    if (step == 0 || e < best.error) best = Choice{step, e, lowLabel, highLabel};
  }
  return best;
}

// Every candidate's four sums in one pass over the region's points. Each sum
// receives its weights in slot order, as the literal search adds them one
// candidate at a time, so every sum comes out bit for bit the same.
void BlockTree::SumSides(const Region& region, int axis, int candidates) {
  const size_t count = static_cast<size_t>(candidates);
  for (std::vector<double>* sums : {&low1, &low2, &high1, &high2}) {
    std::fill_n(sums->begin(), count, 0.0);
  }
  const int lo = axis == SPLIT_ON_X ? region.column0 : region.row0;
  for (int i = region.first; i < region.last; ++i) {
    const TreePoint& p = points[static_cast<size_t>(order[static_cast<size_t>(i)])];
    if (p.type != 1 && p.type != 2) continue;
    const double w = weights[static_cast<size_t>(p.slot)];
    // The candidates 0 .. at lie at or before the point's coordinate: the
    // point is on their high side, and on the low side of the later ones.
    const int at = (axis == SPLIT_ON_X ? p.column : p.row) - lo;
    double* high = p.type == 1 ? high1.data() : high2.data();
    double* low = p.type == 1 ? low1.data() : low2.data();
    for (int step = 0; step <= at; ++step) high[step] += w;
    for (int step = at + 1; step < candidates; ++step) low[step] += w;
  }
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
