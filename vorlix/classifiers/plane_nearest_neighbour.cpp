// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_nearest_neighbour.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
// once (the literal fill never takes it, and wherever it would be nearest the
// cell stays 0 without it too), and the rest lie within twice the diagonal of
// every cell of a plane of at most 16383 pixels a side. So the fill works on
// exact integer square sums, and gives the same cells.
//
// Say that p beats q at a cell when p is nearer to it, or equally near and in
// a higher slot; the cell takes the point that beats all others. The plane is
// cut into ever smaller tiles, each with the points that can win one of its
// cells; a tile left with few such points is filled row by row, each row in
// runs of cells that one point wins.

namespace {

// Planes wider or higher than this lie beyond any screen: the literal fill
// serves them. Below it every square sum compared stays below 4 (w² + h²),
// under 2^31.
constexpr int MAX_TILED_SIDE = 16383;
// A tile is filled row by row when it keeps no more than LEAF_POINTS points
// or has no more than LEAF_CELLS cells; otherwise it is halved.
constexpr size_t LEAF_POINTS = 16;
constexpr int64_t LEAF_CELLS = 64;
// Planes of at least this many cells are filled on up to MAX_BANDS threads;
// below it a thread's start costs more than its share of the work saves.
constexpr int64_t MIN_CELLS_FOR_BANDS = 1 << 20;
constexpr int MAX_BANDS = 4;

// A training point that may win a cell; the points are kept sorted by x,
// then y, and no two share a position.
struct Candidate {
  int64_t x;
  int64_t y;
  int32_t slot;
  uint8_t type;
};

// Cells [left, right) x [top, bottom).
struct Tile {
  int left, top, right, bottom;
  int64_t Cells() const { return int64_t{right - left} * (bottom - top); }
};

int64_t Square(int64_t v) { return v * v; }

// The distance along one axis from v to the nearest of the cells lo .. hi.
int64_t Nearest(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

int64_t NearestSquare(const Candidate& c, const Tile& t) {
  return Square(Nearest(c.x, t.left, t.right - 1)) + Square(Nearest(c.y, t.top, t.bottom - 1));
}

// A point's square sum d to a cell and its slot as one number: p beats q at
// a cell exactly when p's key there is below q's. Slots are below 2^14 and
// square sums below 2^31, so keys stay below 2^45.
constexpr int SLOT_BITS = 14;
static_assert(POINT_CAPACITY <= 1 << SLOT_BITS);
int64_t Key(int64_t d, const Candidate& c) {
  return d << SLOT_BITS | ((int64_t{1} << SLOT_BITS) - 1 - c.slot);
}

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return q * d > n ? q - 1 : q;
}

class TiledFill {
 public:
  // `candidates` must outlive the fill.
  TiledFill(const std::vector<Candidate>& candidates, int64_t diagonalSquare, ClassGrid& grid)
      : candidates(candidates), diagonalSquare(diagonalSquare), grid(grid) {
    lists.reserve(candidates.size() * 4);
    for (size_t i = 0; i < candidates.size(); ++i) lists.push_back(static_cast<int>(i));
  }

  void Fill(const Tile& tile) { Fill(tile, 0, candidates.size()); }

 private:
  // Fills the tile from lists[begin, end), which hold (in the candidates'
  // order) every point that can win one of its cells. The tile's own list
  // goes behind them while its cells are filled.
  void Fill(const Tile& tile, size_t begin, size_t end) {
    const size_t kept = lists.size();
    Keep(tile, begin, end);
    const size_t count = lists.size() - kept;
    if (count == 0) {
      for (int y = tile.top; y < tile.bottom; ++y) grid.FillRow(y, tile.left, tile.right, 0);
    } else if (count == 1 && FarthestSquare(candidates[lists[kept]], tile) <= diagonalSquare) {
      // One point wins every cell, and lies within the diagonal of all.
      const uint8_t type = candidates[lists[kept]].type;
      for (int y = tile.top; y < tile.bottom; ++y) grid.FillRow(y, tile.left, tile.right, type);
    } else if (count <= LEAF_POINTS || tile.Cells() <= LEAF_CELLS) {
      for (int y = tile.top; y < tile.bottom; ++y) FillRow(tile, y, kept, lists.size());
    } else if (tile.right - tile.left >= tile.bottom - tile.top) {
      const int middle = tile.left + (tile.right - tile.left) / 2;
      Fill(Tile{tile.left, tile.top, middle, tile.bottom}, kept, kept + count);
      Fill(Tile{middle, tile.top, tile.right, tile.bottom}, kept, kept + count);
    } else {
      const int middle = tile.top + (tile.bottom - tile.top) / 2;
      Fill(Tile{tile.left, tile.top, tile.right, middle}, kept, kept + count);
      Fill(Tile{tile.left, middle, tile.right, tile.bottom}, kept, kept + count);
    }
    lists.resize(kept);
  }

  // The keys (see Key) of a candidate at the tile's four corner cells.
  using Corners = std::array<int64_t, 4>;
  static Corners CornerKeys(const Candidate& c, const Tile& t) {
    const int64_t left = Square(c.x - t.left);
    const int64_t right = Square(c.x - (t.right - 1));
    const int64_t top = Square(c.y - t.top);
    const int64_t bottom = Square(c.y - (t.bottom - 1));
    return {Key(left + top, c), Key(right + top, c), Key(left + bottom, c),
            Key(right + bottom, c)};
  }
  // The farthest cell of a tile from any point is one of its corners.
  static int64_t FarthestSquare(const Candidate& c, const Tile& t) {
    const Corners k = CornerKeys(c, t);
    return std::max({k[0], k[1], k[2], k[3]}) >> SLOT_BITS;
  }

  // Appends to `lists` those of lists[begin, end) that can win a cell of the
  // tile. A point is left out when
  // - some point lies nearer to every cell than it comes to any (the least
  //   farthest distance is below its nearest one), or
  // - it lies beyond the diagonal of every cell: where it would win, the cell
  //   stays 0 without it too, as the next winner lies at least as far, or
  // - the point that wins one of the corners beats it at all four: the cells
  //   where p beats q form a half-plane (closed or open as their slots fall),
  //   and a half-plane holding a tile's corners holds the whole tile.
  // Each of these points wins no cell that comes out other than 0, so leaving
  // them all out changes no cell.
  void Keep(const Tile& tile, size_t begin, size_t end) {
    int64_t bound = diagonalSquare;
    // The winners' keys at every corner, one winner per corner.
    std::array<Corners, 4> winners;
    winners.fill(Corners{INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX});
    for (size_t i = begin; i < end; ++i) {
      const Corners k = CornerKeys(candidates[lists[i]], tile);
      bound = std::min(bound, std::max({k[0], k[1], k[2], k[3]}) >> SLOT_BITS);
      for (size_t c = 0; c < 4; ++c) {
        if (k[c] < winners[c][c]) winners[c] = k;
      }
    }
    for (size_t i = begin; i < end; ++i) {
      const int index = lists[i];
      const Candidate& c = candidates[index];
      if (NearestSquare(c, tile) > bound) continue;
      // A point's own keys are not below themselves.
      const Corners k = CornerKeys(c, tile);
      bool beaten = false;
      for (const Corners& w : winners) {
        beaten = beaten || (w[0] < k[0] && w[1] < k[1] && w[2] < k[2] && w[3] < k[3]);
      }
      if (!beaten) lists.push_back(index);
    }
  }

  // Fills cells [tile.left, tile.right) of row y from lists[begin, end).
  //
  // Along a row, a point at (a, b) lies (x - a)² + (y - b)² from cell x: for
  // two points with a < a', the second beats the first from some x on and
  // never before (the difference of their square sums grows with x), so the
  // winners' a grows along the row and each point wins at most one run of
  // cells. The runs are found as the lower envelope of these parabolas, with
  // each point's first cell against the one before it computed exactly.
  void FillRow(const Tile& tile, int y, size_t begin, size_t end) {
    pieces.clear();
    for (size_t i = begin; i < end;) {
      // Of the points in one column, one beats the others at every cell.
      Piece piece = MakePiece(candidates[lists[i]], y);
      for (++i; i < end && candidates[lists[i]].x == piece.point->x; ++i) {
        const Piece other = MakePiece(candidates[lists[i]], y);
        if (Key(other.offset, *other.point) < Key(piece.offset, *piece.point)) piece = other;
      }
      // The new point lies right of all before it: it wins a run up to the
      // row's end, if it wins any. The runs it takes over entirely go.
      while (!pieces.empty() && BeatsAt(pieces.back().first, piece, pieces.back())) {
        pieces.pop_back();
      }
      if (pieces.empty()) {
        piece.first = tile.left;
      } else if (BeatsAt(tile.right - 1, piece, pieces.back())) {
        piece.first = FirstWin(piece, pieces.back());
      } else {
        continue;  // it wins no cell of the row
      }
      pieces.push_back(piece);
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Piece& piece = pieces[k];
      const int64_t last = k + 1 < pieces.size() ? pieces[k + 1].first - 1 : tile.right - 1;
      PaintRun(piece, y, static_cast<int>(piece.first), static_cast<int>(last));
    }
  }

  // A point as seen from one row: its column and its square distance to it.
  struct Piece {
    const Candidate* point;
    int64_t offset;  // (y - point->y)²
    int64_t first;   // the first cell of its run
  };
  static Piece MakePiece(const Candidate& c, int y) { return Piece{&c, Square(y - c.y), 0}; }

  // Whether q beats p at cell x of the row.
  static bool BeatsAt(int64_t x, const Piece& q, const Piece& p) {
    return Key(Square(x - q.point->x) + q.offset, *q.point) <
           Key(Square(x - p.point->x) + p.offset, *p.point);
  }

  // The first cell at which q beats p, where q's column lies right of p's:
  // q beats p at x exactly when 2x (a_q - a_p) > (a_q² + o_q) - (a_p² + o_p),
  // or on equality when q has the higher slot.
  static int64_t FirstWin(const Piece& q, const Piece& p) {
    const int64_t step = 2 * (q.point->x - p.point->x);
    const int64_t gap = (Square(q.point->x) + q.offset) - (Square(p.point->x) + p.offset);
    return q.point->slot > p.point->slot ? FloorDiv(gap - 1, step) + 1 : FloorDiv(gap, step) + 1;
  }

  // Cells first .. last of row y, which the piece's point wins. Its square
  // sums along the row are largest at the ends; only where one of them lies
  // beyond the diagonal are the cells looked at one by one.
  void PaintRun(const Piece& piece, int y, int first, int last) {
    const auto square = [&piece](int x) { return Square(x - piece.point->x) + piece.offset; };
    if (square(first) <= diagonalSquare && square(last) <= diagonalSquare) {
      grid.FillRow(y, first, last + 1, piece.point->type);
      return;
    }
    for (int x = first; x <= last; ++x) {
      grid.Set(x, y, square(x) <= diagonalSquare ? piece.point->type : uint8_t{0});
    }
  }

  const std::vector<Candidate>& candidates;
  const int64_t diagonalSquare;
  ClassGrid& grid;
  // The candidates' indices: the whole list, then each tile's on the way
  // down to the one being filled. Like `pieces` (the runs of the row being
  // filled, left to right), it grows a few times in a fill, not per tile.
  std::vector<int> lists;
  std::vector<Piece> pieces;
};

// The training points within the diagonal of some cell, sorted by position;
// of each group at one position only the one in the highest slot, as it is
// the one taken wherever the group is nearest.
std::vector<Candidate> Candidates(const PointStore& points, int width, int height,
                                  int64_t diagonalSquare) {
  // Beyond this along an axis a point lies beyond the diagonal; capping
  // there keeps the squares of points two billion pixels away in range.
  const int64_t cap = 2 * int64_t{MAX_TILED_SIDE};
  std::vector<Candidate> candidates;
  const int32_t count = std::min(points.trainingCount, int32_t{POINT_CAPACITY});
  for (int32_t slot = 0; slot < count; ++slot) {
    const PlanePoint& p = points.trainingPoints[slot];
    const int64_t dx = std::min(Nearest(p.x, 0, width - 1), cap);
    const int64_t dy = std::min(Nearest(p.y, 0, height - 1), cap);
    if (Square(dx) + Square(dy) <= diagonalSquare) {
      candidates.push_back(Candidate{p.x, p.y, slot, p.type});
    }
  }
  const auto position = [](const Candidate& c) { return std::pair(c.x, c.y); };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const Candidate& a, const Candidate& b) { return position(a) < position(b); });
  std::vector<Candidate> distinct;
  distinct.reserve(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i + 1 < candidates.size() && position(candidates[i]) == position(candidates[i + 1])) {
      continue;
    }
    distinct.push_back(candidates[i]);
  }
  return distinct;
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
  const std::vector<Candidate> candidates = Candidates(points, width, height, diagonalSquare);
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
        .Fill(Tile{0, height * band / bands, width, height * (band + 1) / bands});
  };
  RunShares(bands, fillBand);
  return true;
}
