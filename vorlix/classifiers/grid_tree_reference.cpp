// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/grid_tree_reference.h"

#include <array>
#include <utility>

namespace {

// Weight sums for one cut: low and high are the sides, 1 and 2 the point types.
struct SideSums {
  double low1 = 0;
  double low2 = 0;
  double high1 = 0;
  double high2 = 0;
};

int AlongAxis(int axis, int x, int y) { return axis == SPLIT_ON_X ? x : y; }

// The comparison is exact, with no tolerance. 0 means no majority, which covers both a tie and a
// side without points.
uint8_t MajorityLabel(double sum1, double sum2) {
  if (sum1 > sum2) return 1;
  if (sum1 < sum2) return 2;
  return 0;
}

SideSums SumSides(const PointStore& points, const PlaneRect& rect, int axis, int s,
                  std::span<const double> weights) {
  SideSums sums;
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    if (!rect.Holds(p.x, p.y) || (p.type != 1 && p.type != 2)) continue;
    const bool low = AlongAxis(axis, p.x, p.y) < s;
    double& sum = low ? (p.type == 1 ? sums.low1 : sums.low2)
                      : (p.type == 1 ? sums.high1 : sums.high2);
    // Added in slot order. Rounding depends on that order and can decide a near tie, so the fast
    // tree has to add up the same way.
    sum += weights[static_cast<size_t>(i)];
  }
  return sums;
}

void PaintRect(ClassGrid& grid, const PlaneRect& rect, uint8_t label) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) grid.Set(x, y, label);
  }
}

// The two parts of `rect` on either side of the cut at s along `axis`.
void CutAt(const PlaneRect& rect, int axis, int s, PlaneRect* low, PlaneRect* high) {
  *low = rect;
  *high = rect;
  // The edges are half open, so s itself belongs to the high part, matching the < s test in
  // SumSides.
  if (axis == SPLIT_ON_X) {
    low->right = s;
    high->left = s;
  } else {
    low->bottom = s;
    high->top = s;
  }
}

}  // namespace

namespace reference {

SplitChoice BestSplit(const PointStore& points, ClassGrid& workGrid, const PlaneRect& rect,
                      int axis, std::span<const double> weights) {
  const int lo = axis == SPLIT_ON_X ? rect.left : rect.top;
  const int hi = axis == SPLIT_ON_X ? rect.right : rect.bottom;
  SplitChoice best;
  best.coordinate = lo;
  // The first candidate is the low edge itself: its low part is empty and the whole region gets
  // one label. A region from 0 to 160 tries 0, 75 and 150.
  for (int s = lo; s < hi; s += TREE_CLASSIFICATION_STEP) {
    const SideSums sums = SumSides(points, rect, axis, s, weights);
    const uint8_t lowLabel = MajorityLabel(sums.low1, sums.low2);
    const uint8_t highLabel = MajorityLabel(sums.high1, sums.high2);
    PlaneRect low, high;
    CutAt(rect, axis, s, &low, &high);
    // A side without a majority keeps what earlier candidates painted, so the error below can
    // depend on the order of the candidates.
    if (lowLabel != 0) PaintRect(workGrid, low, lowLabel);
    if (highLabel != 0) PaintRect(workGrid, high, highLabel);
    const double e = RegionError(points, workGrid, rect);
    // The first candidate always sets best; after that the strict < keeps the earlier of equal
    // errors.
    if (s == lo || e < best.error) best = SplitChoice{s, e, lowLabel, highLabel};
  }
  return best;
}

bool GrowRegion(const PointStore& points, ClassGrid& workGrid, ClassGrid& classGrid,
                const PlaneRect& rect, std::span<const double> weights,
                std::vector<PlaneRect>* leaves) {
  if (rect.right - rect.left < MIN_RECT || rect.bottom - rect.top < MIN_RECT) {
    if (leaves != nullptr) leaves->push_back(rect);
    return false;
  }
  // The order matters: the search on y starts from the cells that the search on x left behind.
  const SplitChoice onX = BestSplit(points, workGrid, rect, SPLIT_ON_X, weights);
  const SplitChoice onY = BestSplit(points, workGrid, rect, SPLIT_ON_Y, weights);
  // Equal errors cut horizontally.
  const bool cutOnX = onX.error < onY.error;
  const int axis = cutOnX ? SPLIT_ON_X : SPLIT_ON_Y;
  const SplitChoice& chosen = cutOnX ? onX : onY;
  // A cut at the low edge is no split, so the region becomes a leaf. The answer is still true,
  // because the region was large enough to be considered.
  if (chosen.coordinate == (cutOnX ? rect.left : rect.top)) {
    if (leaves != nullptr) leaves->push_back(rect);
    return true;
  }

  PlaneRect low, high;
  CutAt(rect, axis, chosen.coordinate, &low, &high);
  // The chosen labels always go to classGrid, a label of 0 too.
  PaintRect(classGrid, low, chosen.lowLabel);
  PaintRect(classGrid, high, chosen.highLabel);
  // Judged on workGrid, which shows the labels just painted only when it is also classGrid.
  // Otherwise it still holds the last candidate of the y search.
  const double errLow = RegionError(points, workGrid, low);
  const double errHigh = RegionError(points, workGrid, high);
  for (const auto& [side, error] : {std::pair(&low, errLow), std::pair(&high, errHigh)}) {
    if (error > 0) {
      // A side is always smaller than rect, so the recursion ends. The result can be ignored, as a
      // side that is too small adds itself to the leaves. Without the qualifier, argument lookup
      // would also find ::GrowRegion and the call would be ambiguous.
      reference::GrowRegion(points, workGrid, classGrid, *side, weights, leaves);
    } else if (leaves != nullptr) {
      leaves->push_back(*side);
    }
  }
  return true;
}

bool FillClassificationTree(const PointStore& points, ClassGrid& classGrid,
                            std::vector<PlaneRect>* leaves) {
  std::array<double, POINT_CAPACITY> weights{};
  const int n = points.trainingCount;
  // Equal shares that add up to about 1: 4 points get 0.25 each. Slots past n stay 0.
  for (int i = 0; i < n; ++i) weights[static_cast<size_t>(i)] = 1.0 / n;
  reference::GrowRegion(points, classGrid, classGrid,
                        PlaneRect{0, 0, classGrid.Width(), classGrid.Height()}, weights, leaves);
  return true;
}

}  // namespace reference
