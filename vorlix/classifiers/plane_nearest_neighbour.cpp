#include "vorlix/classifiers/plane_nearest_neighbour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "shared/thread_shares.h"
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"

// The literal fill takes, for every cell, the point in the highest slot among
// those at the least distance, where a distance is the square root of the
// exact integer square sum, rounded to a double; a cell whose least distance
// exceeds the plane's diagonal stays 0.
//
// Below 2^52 the rounded square root of an integer is strictly increasing
// (neighbouring integers lie more than a double's step apart under the root),
// so there "equally far" and "nearer" mean the same for the exact integer
// square sums as for the rounded roots. Every square sum compared here stays
// below 2^31: a point farther than the diagonal from every cell is dropped at
// once (the literal fill never takes it), and the rest lie within twice the
// diagonal of every cell of a plane of at most 16383 pixels a side. So the
// fill works on exact integer square sums, and gives the same cells.
//
// The plane is cut into ever smaller tiles, each with the points that can be
// nearest to one of its cells; a tile with few such points is filled cell by
// cell from them.

namespace {

// Planes wider or higher than this lie beyond any screen: the literal fill
// serves them. Below it every square sum compared stays below 4 (w² + h²),
// under 2^31.
constexpr int MAX_TILED_SIDE = 16383;
// A tile is filled cell by cell when it keeps no more than LEAF_POINTS points
// and has no more than LEAF_MAX_CELLS cells, or when it has no more than
// LEAF_CELLS cells; otherwise it is halved.
constexpr size_t LEAF_POINTS = 16;
constexpr int64_t LEAF_MAX_CELLS = 1024;
constexpr int64_t LEAF_CELLS = 16;
// Planes of at least this many cells are filled on up to MAX_BANDS threads.
constexpr int64_t MIN_CELLS_FOR_BANDS = 65536;
constexpr int MAX_BANDS = 4;

struct Candidate {
  int64_t x;
  int64_t y;
  uint8_t type;
};

// Cells [left, right) x [top, bottom).
struct Tile {
  int left, top, right, bottom;
  int64_t Cells() const { return int64_t{right - left} * (bottom - top); }
};

int64_t Square(int64_t v) { return v * v; }

// Distances along one axis are capped here: every point that can matter lies
// within 2^15 pixels of the plane, and the squares of two capped distances
// still add up without overflow, far above every bound compared with.
constexpr int64_t AXIS_CAP = int64_t{1} << 30;

// The distance along one axis from v to the nearest of the cells lo .. hi.
int64_t Nearest(int64_t v, int64_t lo, int64_t hi) {
  return std::min(v < lo ? lo - v : v > hi ? v - hi : 0, AXIS_CAP);
}
// ... and to the farthest of them.
int64_t Farthest(int64_t v, int64_t lo, int64_t hi) {
  return std::min(std::max(std::abs(v - lo), std::abs(v - hi)), AXIS_CAP);
}

int64_t NearestSquare(const Candidate& c, const Tile& t) {
  return Square(Nearest(c.x, t.left, t.right - 1)) + Square(Nearest(c.y, t.top, t.bottom - 1));
}
int64_t FarthestSquare(const Candidate& c, const Tile& t) {
  return Square(Farthest(c.x, t.left, t.right - 1)) + Square(Farthest(c.y, t.top, t.bottom - 1));
}

class TiledFill {
 public:
  TiledFill(const std::vector<Candidate>& candidates, int64_t diagonalSquare, ClassGrid& grid)
      : candidates(candidates), diagonalSquare(diagonalSquare), grid(grid) {}

  // Fills the tile from the candidates listed (in slot order), which include
  // every point that can be nearest to one of its cells.
  void Fill(const Tile& tile, const std::vector<int>& listed) {
    // Some point lies at most `bound` from every cell, so a point nearer to
    // none of the cells than that is never the nearest; one farther than the
    // diagonal from all of them leaves a cell 0 if it is nearest, and so does
    // the point then nearest in its place.
    int64_t bound = diagonalSquare;
    for (const int i : listed) bound = std::min(bound, FarthestSquare(candidates[i], tile));
    std::vector<int> kept;
    for (const int i : listed) {
      if (NearestSquare(candidates[i], tile) <= bound) kept.push_back(i);
    }
    if (kept.empty()) {
      for (int y = tile.top; y < tile.bottom; ++y) grid.FillRow(y, tile.left, tile.right, 0);
    } else if (kept.size() == 1 && FarthestSquare(candidates[kept[0]], tile) <= diagonalSquare) {
      // One point is nearest to every cell, and within the diagonal of all.
      const uint8_t type = candidates[kept[0]].type;
      for (int y = tile.top; y < tile.bottom; ++y) grid.FillRow(y, tile.left, tile.right, type);
    } else if ((kept.size() <= LEAF_POINTS && tile.Cells() <= LEAF_MAX_CELLS) ||
               tile.Cells() <= LEAF_CELLS) {
      FillCells(tile, kept);
    } else if (tile.right - tile.left >= tile.bottom - tile.top) {
      const int middle = tile.left + (tile.right - tile.left) / 2;
      Fill(Tile{tile.left, tile.top, middle, tile.bottom}, kept);
      Fill(Tile{middle, tile.top, tile.right, tile.bottom}, kept);
    } else {
      const int middle = tile.top + (tile.bottom - tile.top) / 2;
      Fill(Tile{tile.left, tile.top, tile.right, middle}, kept);
      Fill(Tile{tile.left, middle, tile.right, tile.bottom}, kept);
    }
  }

 private:
  // Row by row; the candidates in slot order with "less or equal", so that
  // the highest slot wins among the equally near, as in the literal fill.
  void FillCells(const Tile& tile, const std::vector<int>& kept) {
    const size_t width = static_cast<size_t>(tile.right - tile.left);
    // Each candidate's squared distances along x, for every row of the tile.
    across.resize(kept.size() * width);
    for (size_t j = 0; j < kept.size(); ++j) {
      for (size_t k = 0; k < width; ++k) {
        across[j * width + k] = static_cast<int32_t>(
            Square(candidates[kept[j]].x - tile.left - static_cast<int64_t>(k)));
      }
    }
    best.resize(width);
    winner.resize(width);
    cells.resize(width);
    for (int y = tile.top; y < tile.bottom; ++y) {
      std::fill(best.begin(), best.end(), std::numeric_limits<int32_t>::max());
      for (size_t j = 0; j < kept.size(); ++j) {
        const Candidate& c = candidates[kept[j]];
        const int32_t down = static_cast<int32_t>(Square(c.y - y));
        const int32_t* row = across.data() + j * width;
        const int32_t type = c.type;
        for (size_t k = 0; k < width; ++k) {
          const int32_t q = row[k] + down;
          const bool nearer = q <= best[k];
          best[k] = nearer ? q : best[k];
          winner[k] = nearer ? type : winner[k];
        }
      }
      for (size_t k = 0; k < width; ++k) {
        cells[k] = best[k] <= diagonalSquare ? static_cast<uint8_t>(winner[k]) : uint8_t{0};
      }
      grid.CopyRow(y, tile.left, tile.right, cells.data());
    }
  }

  const std::vector<Candidate>& candidates;
  const int64_t diagonalSquare;
  ClassGrid& grid;
  std::vector<int32_t> across;
  std::vector<int32_t> best;
  std::vector<int32_t> winner;  // the type of the nearest so far
  std::vector<uint8_t> cells;
};

// The training points in slot order, of each group at one position only the
// one in the highest slot: it is the one taken wherever the group is nearest.
std::vector<Candidate> DistinctPoints(const PointStore& points) {
  std::vector<int> slots(static_cast<size_t>(std::max(points.trainingCount, 0)));
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<int>(i);
  const auto position = [&points](int slot) {
    const PlanePoint& p = points.trainingPoints[slot];
    return std::pair(p.x, p.y);
  };
  std::stable_sort(slots.begin(), slots.end(),
                   [&](int a, int b) { return position(a) < position(b); });
  std::vector<int> distinct;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i + 1 < slots.size() && position(slots[i]) == position(slots[i + 1])) continue;
    distinct.push_back(slots[i]);
  }
  std::sort(distinct.begin(), distinct.end());
  std::vector<Candidate> candidates;
  for (const int slot : distinct) {
    const PlanePoint& p = points.trainingPoints[slot];
    candidates.push_back(Candidate{p.x, p.y, p.type});
  }
  return candidates;
}

}  // namespace

bool FillNearestNeighbour(const PointStore& points, ClassGrid& classGrid) {
  const int width = classGrid.Width();
  const int height = classGrid.Height();
  if (width == 0 || height == 0) return true;
  if (width > MAX_TILED_SIDE || height > MAX_TILED_SIDE) {
    return reference::FillNearestNeighbour(points, classGrid);
  }
  // The literal diagonal, sqrt(w * w + h * h), is the rounded root of this
  // exact square sum, so "within the diagonal" is "square sum at most this".
  const int64_t diagonalSquare = Square(width) + Square(height);
  const std::vector<Candidate> candidates = DistinctPoints(points);
  std::vector<int> all(candidates.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  // Large planes are filled in bands of rows on threads of their own: each
  // cell's type depends on the points alone, and each band writes only its
  // own rows, so the cells come out the same.
  const int64_t cells = int64_t{width} * height;
  const int bands =
      cells < MIN_CELLS_FOR_BANDS
          ? 1
          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                       std::min(MAX_BANDS, height));
  const auto fillBand = [&](int band) {
    TiledFill(candidates, diagonalSquare, classGrid)
        .Fill(Tile{0, height * band / bands, width, height * (band + 1) / bands}, all);
  };
  RunShares(bands, fillBand);
  return true;
}
