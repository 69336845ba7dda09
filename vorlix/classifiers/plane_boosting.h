// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// Most trees a boosting run grows.
constexpr int MAX_ITERATIONS = 400;
// A tree this weak or weaker ends the run. The limit is the single-precision
// 0.495, a little above 0.495 itself, so an error of exactly 0.495 goes on.
constexpr double BOOST_ERROR_LIMIT = 0.495f;

enum class BoostStop {
  None,       // all iterations ran
  TooWeak,    // an error of BOOST_ERROR_LIMIT or more
  ErrorZero,  // an error not above 0, or undefined without training points
};

// Whether the iterations stop at a tree with this weighted error.
BoostStop StopForError(double iterationError);

// What a run leaves for its report.
struct BoostingOutcome {
  std::array<double, MAX_ITERATIONS> classifierWeight{};
  std::array<double, MAX_ITERATIONS> iterationError{};
  std::array<double, POINT_CAPACITY> weightsArray{};
  int pointCount = 0;  // training points of the run, and so of weightsArray
  BoostStop stop = BoostStop::None;
  int stopIteration = 0;
};

// The trees a run grew, in order, each as one label per block of
// TREE_CLASSIFICATION_STEP pixels square from the plane's upper-left corner
// (narrower along the right and bottom edges: every cut of a grid tree lies on
// a block's edge), rows of blocks from the top; 0 where the tree painted
// nothing. A tree's weight in the vote is its iteration's classifierWeight.
class BoostedTrees {
 public:
  int width = 0;  // of the plane
  int height = 0;
  int columns = 0;
  int rows = 0;
  // Every tree's labels one after the other, columns * rows a tree, in one
  // allocation that the next run reuses.
  std::vector<uint8_t> labels;

  // No trees yet, and the blocks of a plane of this size.
  void Start(int planeWidth, int planeHeight);
  int Count() const { return trees; }
  // Tree t's labels, columns * rows of them.
  const uint8_t* Tree(int t) const {
    return labels.data() + static_cast<size_t>(t) * static_cast<size_t>(columns * rows);
  }
  // Appends a tree, its labels after the last tree's.
  uint8_t* AddTree();

  // The block holding plane pixel (x, y), or -1 off the plane.
  int BlockOf(int64_t x, int64_t y) const;

 private:
  int trees = 0;
};

// Boosts grid trees on the training points and writes their weighted vote
// into classGrid. The chosen splits of each tree are painted into classGrid as
// it grows, and afterIteration is called once each tree is done (when it is
// already in *trees, if asked for below, its weight not yet).
bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration);
// The same, asking stopRequested (unless empty) after each iteration: when
// it says so, Boost returns false at once, classGrid holding only the
// splits painted so far. Without `showTrees` the trees are not painted: the
// vote covers every cell, so the grid ends the same, and only what
// afterIteration could show differs. Each tree grown goes into *trees if
// asked for.
bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration,
           const std::function<bool()>& stopRequested, bool showTrees = true,
           BoostedTrees* trees = nullptr);
