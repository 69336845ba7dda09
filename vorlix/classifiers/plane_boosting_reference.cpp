// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_boosting_reference.h"

#include <cmath>
#include <vector>

#include "vorlix/classifiers/grid_tree_reference.h"

namespace {

// A training point off the plane has no cell, so no predicted class: wrong.
bool IsWrong(const PlanePoint& p, const ClassGrid& grid) {
  return !grid.Contains(p.x, p.y) || p.type != grid.At(p.x, p.y);
}

double WeightedError(const PointStore& points, const ClassGrid& grid,
                     const BoostingOutcome& outcome) {
  double wrong = 0;
  double total = 0;
  for (int i = 0; i < outcome.pointCount; ++i) {
    if (IsWrong(points.trainingPoints[i], grid)) wrong += outcome.weightsArray[i];
  }
  for (int i = 0; i < outcome.pointCount; ++i) total += outcome.weightsArray[i];
  // Without training points this is 0 / 0, left undefined on purpose: the
  // report prints it as the C library prints that value.
  return wrong / total;
}

void Reweight(const PointStore& points, const ClassGrid& grid, double classifierWeight,
              BoostingOutcome& outcome) {
  const double factor = std::exp(classifierWeight);
  for (int i = 0; i < outcome.pointCount; ++i) {
    if (IsWrong(points.trainingPoints[i], grid)) outcome.weightsArray[i] *= factor;
  }
}

// The vote is summed as each tree is accepted, in the order of the trees, so
// that a run needs one grid of totals rather than every tree's grid.
void AddVote(const ClassGrid& grid, double classifierWeight, std::vector<double>& totals) {
  const std::vector<uint8_t>& cells = grid.Cells();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == 1) {
      totals[i] += classifierWeight;
    } else if (cells[i] == 2) {
      totals[i] -= classifierWeight;
    }
  }
}

void WriteVote(const std::vector<double>& totals, ClassGrid& classGrid) {
  for (int y = 0; y < classGrid.Height(); ++y) {
    for (int x = 0; x < classGrid.Width(); ++x) {
      const double total =
          totals[static_cast<size_t>(y) * static_cast<size_t>(classGrid.Width()) +
                 static_cast<size_t>(x)];
      classGrid.Set(x, y, total > 0 ? 1 : total < 0 ? 2 : 0);
    }
  }
}

// A tree's label per block, read from each block's upper-left cell.
void KeepTree(const ClassGrid& grid, BoostedTrees& trees) {
  uint8_t* labels = trees.AddTree();
  for (int row = 0; row < trees.rows; ++row) {
    for (int column = 0; column < trees.columns; ++column) {
      *labels++ = grid.At(column * TREE_CLASSIFICATION_STEP, row * TREE_CLASSIFICATION_STEP);
    }
  }
}

}  // namespace

namespace reference {

bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration, BoostedTrees* trees) {
  outcome = BoostingOutcome{};
  const int n = points.trainingCount;
  outcome.pointCount = n;
  for (int i = 0; i < n; ++i) outcome.weightsArray[i] = 1.0 / n;

  const PlaneRect plane{0, 0, classGrid.Width(), classGrid.Height()};
  ClassGrid iterationGrid;
  std::vector<double> totals(classGrid.Cells().size(), 0.0);
  if (trees != nullptr) trees->Start(plane.right, plane.bottom);
  for (int t = 0; t < MAX_ITERATIONS; ++t) {
    iterationGrid.Resize(plane.right, plane.bottom);
    reference::GrowRegion(points, iterationGrid, classGrid, plane, outcome.weightsArray);
    if (trees != nullptr) KeepTree(iterationGrid, *trees);
    afterIteration();

    const double error = WeightedError(points, iterationGrid, outcome);
    outcome.iterationError[t] = error;
    const BoostStop stop = StopForError(error);
    if (stop != BoostStop::None) {
      outcome.stop = stop;
      outcome.stopIteration = t;
      // A first tree that is already perfect, or already too weak, is used
      // alone; a later one is left out of the vote.
      outcome.classifierWeight[t] = t == 0 ? 1 : 0;
      if (t == 0) AddVote(iterationGrid, 1, totals);
      break;
    }
    outcome.classifierWeight[t] = std::log((1 - error) / error);
    Reweight(points, iterationGrid, outcome.classifierWeight[t], outcome);
    AddVote(iterationGrid, outcome.classifierWeight[t], totals);
  }
  WriteVote(totals, classGrid);
  return true;
}

}  // namespace reference
