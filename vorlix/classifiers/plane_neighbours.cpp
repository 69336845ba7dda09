// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_neighbours.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "shared/thread_shares.h"
#include "vorlix/classifiers/plane_neighbours_reference.h"

// The literal fill keeps a point for a cell when the square root of their
// integer square sum, a double, is within the diagonal. The root rounds
// monotonically, so the kept square sums are exactly 0 .. `reach`, the
// largest one whose root is still within it. Of the kept points it takes the
// k least by square sum, the higher slot first at an equal one: the order of
// the keys square sum << SLOT_BITS | (inverted slot).
//
// The plane is cut into tiles of TILE x TILE cells, and the points sorted
// into buckets of the same size and alignment. For a tile, any k points
// bound every cell's k-th square sum by the farthest any of them lies from
// the tile; the bound of the nearest k found by a search in rings of buckets
// around the tile limits the points that can be among any cell's k to those
// that come that near the tile. Each cell then takes the k least keys of
// those, exactly as the literal fill does of all.

namespace {

constexpr int TILE = 16;
// Planes wider or higher than this lie beyond any screen: the literal fill
// serves them. Below it every square sum stays below 2^31 and every key
// below 2^45.
constexpr int MAX_TILED_SIDE = 16383;
constexpr int SLOT_BITS = 14;
// Up to this k a cell keeps its k least keys in order as it goes; above it
// it gathers all and selects the k least, in no order.
constexpr size_t FEW_NEIGHBOURS = 24;
constexpr int64_t SLOT_MASK = (int64_t{1} << SLOT_BITS) - 1;
static_assert(POINT_CAPACITY <= 1 << SLOT_BITS);

int64_t Square(int64_t v) { return v * v; }
// The distance along one axis from v to the nearest and the farthest of the
// cells lo .. hi.
int64_t Gap(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }
int64_t Span(int64_t v, int64_t lo, int64_t hi) { return std::max(v - lo, hi - v); }
int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return q * d > n ? q - 1 : q;
}

struct Rect {
  int64_t left, top, right, bottom;  // inclusive
};

// The kept training points, sorted into buckets row by row.
struct Buckets {
  int64_t firstColumn = 0;  // the bucket column of the least x, in TILE units
  int64_t firstRow = 0;
  int64_t columns = 0;
  int64_t rows = 0;
  std::vector<int> starts;  // columns * rows + 1 offsets into the arrays below
  std::vector<int32_t> xs, ys;
  std::vector<int64_t> slotBits;  // SLOT_MASK - slot

  int Start(int64_t column, int64_t row) const {
    return starts[static_cast<size_t>(row * columns + column)];
  }
};

Buckets SortIntoBuckets(const PointStore& points, int width, int height, int64_t reach) {
  std::vector<int> kept;
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    // A point beyond the diagonal of every cell never counts. The gaps are
    // compared first, so that no square of two billion overflows.
    const int64_t gapX = Gap(p.x, 0, width - 1);
    const int64_t gapY = Gap(p.y, 0, height - 1);
    if (gapX <= reach && gapY <= reach && Square(gapX) + Square(gapY) <= reach) kept.push_back(i);
  }
  Buckets b;
  if (kept.empty()) {
    b.starts.assign(1, 0);
    return b;
  }
  int64_t minColumn = INT64_MAX, maxColumn = INT64_MIN, minRow = INT64_MAX, maxRow = INT64_MIN;
  for (const int i : kept) {
    const int64_t column = FloorDiv(points.trainingPoints[i].x, TILE);
    const int64_t row = FloorDiv(points.trainingPoints[i].y, TILE);
    minColumn = std::min(minColumn, column);
    maxColumn = std::max(maxColumn, column);
    minRow = std::min(minRow, row);
    maxRow = std::max(maxRow, row);
  }
  b.firstColumn = minColumn;
  b.firstRow = minRow;
  b.columns = maxColumn - minColumn + 1;
  b.rows = maxRow - minRow + 1;
  std::vector<int> bucketOf(kept.size());
  b.starts.assign(static_cast<size_t>(b.columns * b.rows) + 1, 0);
  for (size_t n = 0; n < kept.size(); ++n) {
    const PlanePoint& p = points.trainingPoints[kept[n]];
    bucketOf[n] = static_cast<int>((FloorDiv(p.y, TILE) - minRow) * b.columns +
                                   FloorDiv(p.x, TILE) - minColumn);
    ++b.starts[static_cast<size_t>(bucketOf[n]) + 1];
  }
  for (size_t s = 1; s < b.starts.size(); ++s) b.starts[s] += b.starts[s - 1];
  std::vector<int> fill(b.starts.begin(), b.starts.end() - 1);
  b.xs.resize(kept.size());
  b.ys.resize(kept.size());
  b.slotBits.resize(kept.size());
  for (size_t n = 0; n < kept.size(); ++n) {
    const int at = fill[static_cast<size_t>(bucketOf[n])]++;
    const PlanePoint& p = points.trainingPoints[kept[n]];
    b.xs[at] = p.x;
    b.ys[at] = p.y;
    b.slotBits[at] = SLOT_MASK - kept[n];
  }
  return b;
}

// One thread's share of the tiles, with buffers of its own.
class TileFiller {
 public:
  // The buckets and the points must outlive the filler.
  TileFiller(const Buckets& buckets, const PointStore& points, int k, int64_t reach)
      : buckets(buckets), points(points), k(static_cast<size_t>(k)), reach(reach) {}

  void Fill(const Rect& tile, ClassGrid& grid) {
    Collect(tile, KthFarthestBound(tile));
    for (int64_t y = tile.top; y <= tile.bottom; ++y) {
      for (size_t c = 0; c < candidateX.size(); ++c) rowSquares[c] = Square(candidateY[c] - y);
      for (int64_t x = tile.left; x <= tile.right; ++x) {
        grid.Set(static_cast<int>(x), static_cast<int>(y), CellVote(x));
      }
    }
  }

 private:
  // A square sum within which every cell of the tile has its k nearest
  // points (all kept points when there are fewer), at most `reach`.
  int64_t KthFarthestBound(const Rect& tile) {
    // The k least farthest square sums found so far, the greatest on top.
    std::priority_queue<int64_t> least;
    const int64_t column = FloorDiv(tile.left, TILE) - buckets.firstColumn;
    const int64_t row = FloorDiv(tile.top, TILE) - buckets.firstRow;
    const int64_t rings = std::max({column, buckets.columns - 1 - column, row,
                                    buckets.rows - 1 - row});
    for (int64_t ring = 0; ring <= rings; ++ring) {
      ForRing(column, row, ring, [&](int at) {
        const int64_t farthest = Square(Span(buckets.xs[at], tile.left, tile.right)) +
                                 Square(Span(buckets.ys[at], tile.top, tile.bottom));
        if (least.size() < k) {
          least.push(farthest);
        } else if (farthest < least.top()) {
          least.pop();
          least.push(farthest);
        }
      });
      // Every point of the rings beyond lies at least this far from the tile.
      const int64_t beyond = Square(ring * TILE + 1);
      if (least.size() == k && least.top() <= beyond) break;
    }
    return least.size() == k ? std::min(least.top(), reach) : reach;
  }

  // Calls visit for each point in the buckets `ring` steps around (column,
  // row), those in the grid of buckets.
  template <typename Visit>
  void ForRing(int64_t column, int64_t row, int64_t ring, const Visit& visit) const {
    const int64_t top = row - ring;
    const int64_t bottom = row + ring;
    for (int64_t r = std::max<int64_t>(top, 0); r <= std::min(bottom, buckets.rows - 1); ++r) {
      const bool edge = r == top || r == bottom;
      const int64_t step = edge || ring == 0 ? 1 : 2 * ring;
      for (int64_t c = column - ring; c <= column + ring; c += step) {
        if (c < 0 || c >= buckets.columns) continue;
        for (int at = buckets.Start(c, r); at < buckets.Start(c + 1, r); ++at) visit(at);
      }
    }
  }

  // Every point that comes within `bound` of the tile.
  void Collect(const Rect& tile, int64_t bound) {
    gathered.clear();
    candidateGap.clear();
    candidateX.clear();
    candidateY.clear();
    candidateSlotBits.clear();
    const int64_t radius = static_cast<int64_t>(std::sqrt(static_cast<double>(bound))) + 1;
    const int64_t firstColumn =
        std::max<int64_t>(FloorDiv(tile.left - radius, TILE) - buckets.firstColumn, 0);
    const int64_t lastColumn = std::min<int64_t>(
        FloorDiv(tile.right + radius, TILE) - buckets.firstColumn, buckets.columns - 1);
    const int64_t firstRow =
        std::max<int64_t>(FloorDiv(tile.top - radius, TILE) - buckets.firstRow, 0);
    const int64_t lastRow = std::min<int64_t>(FloorDiv(tile.bottom + radius, TILE) - buckets.firstRow,
                                              buckets.rows - 1);
    for (int64_t r = firstRow; r <= lastRow; ++r) {
      if (firstColumn > lastColumn) break;
      // A row's buckets are consecutive.
      for (int at = buckets.Start(firstColumn, r); at < buckets.Start(lastColumn + 1, r) ; ++at) {
        const int64_t x = buckets.xs[at];
        const int64_t y = buckets.ys[at];
        const int64_t gap =
            Square(Gap(x, tile.left, tile.right)) + Square(Gap(y, tile.top, tile.bottom));
        if (gap > bound) continue;
        gathered.push_back({gap, x, y, buckets.slotBits[at]});
      }
    }
    // Nearest to the tile first: a cell's search ends at the first candidate
    // that comes no nearer to the tile than the cell's k-th so far lies.
    std::sort(gathered.begin(), gathered.end(),
              [](const Gathered& a, const Gathered& b) { return a.gap < b.gap; });
    for (const Gathered& g : gathered) {
      candidateGap.push_back(g.gap);
      candidateX.push_back(g.x);
      candidateY.push_back(g.y);
      candidateSlotBits.push_back(g.slotBits);
    }
    rowSquares.resize(candidateX.size());
    cellBound = bound;
  }

  // The vote of the cell in column x of the row whose square distances
  // rowSquares holds.
  uint8_t CellVote(int64_t x) {
    size_t count = 0;
    if (k <= FEW_NEIGHBOURS) {
      // The k least keys so far, ascending.
      keys.resize(k);
      for (size_t c = 0; c < candidateX.size(); ++c) {
        // An equal square sum may still come first by its slot.
        if (count == k && candidateGap[c] > keys[k - 1] >> SLOT_BITS) break;
        const int64_t squares = Square(candidateX[c] - x) + rowSquares[c];
        if (squares > cellBound) continue;
        const int64_t key = squares << SLOT_BITS | candidateSlotBits[c];
        if (count == k && key >= keys[k - 1]) continue;
        size_t at = count < k ? count++ : k - 1;
        for (; at > 0 && keys[at - 1] > key; --at) keys[at] = keys[at - 1];
        keys[at] = key;
      }
    } else {
      keys.clear();
      for (size_t c = 0; c < candidateX.size(); ++c) {
        const int64_t squares = Square(candidateX[c] - x) + rowSquares[c];
        if (squares <= cellBound) keys.push_back(squares << SLOT_BITS | candidateSlotBits[c]);
      }
      count = std::min(keys.size(), k);
      if (count < keys.size()) {
        std::nth_element(keys.begin(), keys.begin() + static_cast<long>(count - 1), keys.end());
      }
    }
    return Vote(count);
  }

  // The type most of the first count keys' points have, a tie to the type
  // whose first point comes first: the one whose least key is least, so the
  // keys need not be in order.
  uint8_t Vote(size_t count) {
    met.clear();
    for (size_t n = 0; n < count; ++n) {
      const uint8_t type = points.trainingPoints[SLOT_MASK - (keys[n] & SLOT_MASK)].type;
      if (votes[type]++ == 0) {
        met.push_back(type);
        firstKey[type] = keys[n];
      } else {
        firstKey[type] = std::min(firstKey[type], keys[n]);
      }
    }
    uint8_t best = met.empty() ? uint8_t{0} : met[0];
    for (const uint8_t type : met) {
      if (votes[type] > votes[best] ||
          (votes[type] == votes[best] && firstKey[type] < firstKey[best])) {
        best = type;
      }
    }
    for (const uint8_t type : met) votes[type] = 0;
    return best;
  }

  const Buckets& buckets;
  const PointStore& points;
  const size_t k;
  const int64_t reach;
  int64_t cellBound = 0;  // the bound of the tile being filled
  struct Gathered {
    int64_t gap, x, y, slotBits;
  };
  std::vector<Gathered> gathered;
  // The tile's candidates, nearest to it first, and their square sums to
  // the tile.
  std::vector<int64_t> candidateGap, candidateX, candidateY, candidateSlotBits, rowSquares, keys;
  std::array<int, 256> votes{};
  std::array<int64_t, 256> firstKey{};
  std::vector<uint8_t> met;
};

}  // namespace

void FillNeighbours(const PointStore& points, ClassGrid& classGrid, int k) {
  const int width = classGrid.Width();
  const int height = classGrid.Height();
  if (width > MAX_TILED_SIDE || height > MAX_TILED_SIDE || k < 1) {
    reference::FillNeighbours(points, classGrid, k);
    return;
  }
  if (width == 0 || height == 0) return;
  const double diagonal = std::sqrt(static_cast<double>(width) * width +
                                    static_cast<double>(height) * height);
  int64_t reach = Square(width) + Square(height);
  while (std::sqrt(static_cast<double>(reach + 1)) <= diagonal) ++reach;
  const Buckets buckets = SortIntoBuckets(points, width, height, reach);
  const int tileColumns = (width + TILE - 1) / TILE;
  const int tileRows = (height + TILE - 1) / TILE;
  const int tiles = tileColumns * tileRows;
  // Threads take the next tile as they become free; each writes only the
  // cells of its own tiles and reads nothing another writes.
  std::atomic<int> next{0};
  RunShares(std::min(MachineThreads(), tiles), [&](int) {
    TileFiller filler(buckets, points, k, reach);
    for (int t = next++; t < tiles; t = next++) {
      const int64_t left = int64_t{t % tileColumns} * TILE;
      const int64_t top = int64_t{t / tileColumns} * TILE;
      filler.Fill(Rect{left, top, std::min<int64_t>(left + TILE, width) - 1,
                       std::min<int64_t>(top + TILE, height) - 1},
                  classGrid);
    }
  });
}
