// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_boosting.h"

#include <cmath>
#include <vector>

#include "vorlix/classifiers/block_tree.h"

namespace {

// What a classGrid block is known to show; nothing is known at the start.
constexpr uint8_t UNKNOWN = 254;

// Where each training slot lies among the blocks; -1 for a point off the
// plane, which has no cell and so no predicted class: it counts as wrong.
class PointCells {
 public:
  PointCells(const PointStore& points, const BlockTree& tree) {
    for (int i = 0; i < points.trainingCount; ++i) {
      blockOf.push_back(tree.BlockOf(points.trainingPoints[i].x, points.trainingPoints[i].y));
      typeOf.push_back(points.trainingPoints[i].type);
    }
  }
  // Marks the slots whose type differs from their cell in the tree's grid,
  // which starts all 0 (so an unpainted block holds 0).
  void MarkWrong(const std::vector<uint8_t>& treeBlocks, std::vector<uint8_t>& wrong) const {
    wrong.resize(blockOf.size());
    for (size_t i = 0; i < blockOf.size(); ++i) {
      const int block = blockOf[i];
      const uint8_t label = block < 0 ? UNPAINTED : treeBlocks[static_cast<size_t>(block)];
      wrong[i] = block < 0 || typeOf[i] != (label == UNPAINTED ? 0 : label);
    }
  }

 private:
  std::vector<int> blockOf;
  std::vector<uint8_t> typeOf;
};

// Both sums in slot order, as the literal run forms them.
double WeightedError(const std::vector<uint8_t>& wrongSlots, const BoostingOutcome& outcome) {
  double wrong = 0;
  double total = 0;
  for (int i = 0; i < outcome.pointCount; ++i) {
    if (wrongSlots[static_cast<size_t>(i)]) wrong += outcome.weightsArray[i];
  }
  for (int i = 0; i < outcome.pointCount; ++i) total += outcome.weightsArray[i];
  // Without training points this is 0 / 0, left undefined on purpose: the
  // report prints it as the C library prints that value.
  return wrong / total;
}

void Reweight(const std::vector<uint8_t>& wrongSlots, double classifierWeight,
              BoostingOutcome& outcome) {
  const double factor = std::exp(classifierWeight);
  for (int i = 0; i < outcome.pointCount; ++i) {
    if (wrongSlots[static_cast<size_t>(i)]) outcome.weightsArray[i] *= factor;
  }
}

// A tree's vote per block: every cell of a block holds the block's label.
// The totals take the trees in their order, as the vote per cell does.
void AddVote(const std::vector<uint8_t>& treeBlocks, double classifierWeight,
             std::vector<double>& totals) {
  for (size_t b = 0; b < treeBlocks.size(); ++b) {
    if (treeBlocks[b] == 1) {
      totals[b] += classifierWeight;
    } else if (treeBlocks[b] == 2) {
      totals[b] -= classifierWeight;
    }
  }
}

// Writes the blocks this tree's chosen splits painted into classGrid, leaving
// out those that already show that label, so that the plane is repainted as
// the literal run leaves it after each tree.
void ShowChosenSplits(const BlockTree& tree, const std::vector<uint8_t>& classBlocks,
                      std::vector<uint8_t>& shown, std::vector<uint8_t>& changed,
                      ClassGrid& classGrid) {
  changed.assign(classBlocks.size(), UNPAINTED);
  for (size_t b = 0; b < classBlocks.size(); ++b) {
    if (classBlocks[b] == UNPAINTED || classBlocks[b] == shown[b]) continue;
    changed[b] = shown[b] = classBlocks[b];
  }
  tree.PaintBlocks(changed, classGrid);
}

void KeepTree(const std::vector<uint8_t>& treeBlocks, BoostedTrees& trees) {
  uint8_t* labels = trees.AddTree();
  for (size_t b = 0; b < treeBlocks.size(); ++b) {
    labels[b] = treeBlocks[b] == UNPAINTED ? 0 : treeBlocks[b];
  }
}

}  // namespace

void BoostedTrees::Start(int planeWidth, int planeHeight) {
  const auto blocksAlong = [](int side) {
    return side <= 0 ? 0 : (side + TREE_CLASSIFICATION_STEP - 1) / TREE_CLASSIFICATION_STEP;
  };
  columns = blocksAlong(planeWidth);
  rows = blocksAlong(planeHeight);
  if (columns == 0 || rows == 0) columns = rows = 0;
  width = columns == 0 ? 0 : planeWidth;
  height = rows == 0 ? 0 : planeHeight;
  labels.clear();
  trees = 0;
}

uint8_t* BoostedTrees::AddTree() {
  ++trees;
  labels.resize(labels.size() + static_cast<size_t>(columns) * rows);
  return labels.data() + static_cast<size_t>(trees - 1) * static_cast<size_t>(columns * rows);
}

int BoostedTrees::BlockOf(int64_t x, int64_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return -1;
  const int64_t column = x / TREE_CLASSIFICATION_STEP;
  const int64_t row = y / TREE_CLASSIFICATION_STEP;
  if (column >= columns || row >= rows) return -1;
  return static_cast<int>(row * columns + column);
}

BoostStop StopForError(double iterationError) {
  if (iterationError >= BOOST_ERROR_LIMIT) return BoostStop::TooWeak;
  // Written as "not above 0" so that the undefined error stops too.
  if (!(iterationError > 0)) return BoostStop::ErrorZero;
  return BoostStop::None;
}

// Each iteration's grid starts all 0 and is painted only in whole blocks
// (block_tree.h), so each tree is kept as one label per block, and the vote
// is taken per block.
bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration,
           const std::function<bool()>& stopRequested, bool showTrees, BoostedTrees* trees) {
  outcome = BoostingOutcome{};
  const int n = points.trainingCount;
  outcome.pointCount = n;
  for (int i = 0; i < n; ++i) outcome.weightsArray[i] = 1.0 / n;

  BlockTree tree(points, PlaneRect{0, 0, classGrid.Width(), classGrid.Height()});
  const PointCells cells(points, tree);
  const size_t blocks = static_cast<size_t>(tree.BlockCount());
  if (trees != nullptr) trees->Start(classGrid.Width(), classGrid.Height());
  std::vector<uint8_t> treeBlocks, classBlocks, changed, wrongSlots;
  std::vector<uint8_t> shown(blocks, UNKNOWN);
  std::vector<double> totals(blocks, 0.0);
  for (int t = 0; t < MAX_ITERATIONS; ++t) {
    tree.Grow(outcome.weightsArray, treeBlocks, classBlocks);
    if (trees != nullptr) KeepTree(treeBlocks, *trees);
    if (showTrees) ShowChosenSplits(tree, classBlocks, shown, changed, classGrid);
    afterIteration();
    if (stopRequested && stopRequested()) return false;

    cells.MarkWrong(treeBlocks, wrongSlots);
    const double error = WeightedError(wrongSlots, outcome);
    outcome.iterationError[t] = error;
    const BoostStop stop = StopForError(error);
    if (stop != BoostStop::None) {
      outcome.stop = stop;
      outcome.stopIteration = t;
      // A first tree that is already perfect, or already too weak, is used
      // alone; a later one is left out of the vote.
      outcome.classifierWeight[t] = t == 0 ? 1 : 0;
      if (t == 0) AddVote(treeBlocks, 1, totals);
      break;
    }
    outcome.classifierWeight[t] = std::log((1 - error) / error);
    Reweight(wrongSlots, outcome.classifierWeight[t], outcome);
    AddVote(treeBlocks, outcome.classifierWeight[t], totals);
  }
  std::vector<uint8_t> vote(blocks);
  for (size_t b = 0; b < blocks; ++b) vote[b] = totals[b] > 0 ? 1 : totals[b] < 0 ? 2 : 0;
  tree.PaintBlocks(vote, classGrid);
  return true;
}

bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration) {
  return Boost(points, classGrid, outcome, afterIteration, {});
}
