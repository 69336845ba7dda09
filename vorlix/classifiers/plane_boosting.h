#pragma once

#include <array>
#include <functional>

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

// Boosts grid trees on the training points and writes their weighted vote
// into classGrid. The chosen splits of each tree are painted into classGrid as
// it grows, and afterIteration is called once each tree is done.
bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration);
// The same, asking stopRequested (unless empty) after each iteration: when
// it says so, Boost returns false at once, classGrid holding only the
// splits painted so far. Without `showTrees` the trees are not painted: the
// vote covers every cell, so the grid ends the same, and only what
// afterIteration could show differs.
bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration,
           const std::function<bool()>& stopRequested, bool showTrees = true);
