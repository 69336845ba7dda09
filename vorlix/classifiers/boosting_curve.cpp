// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/boosting_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shared/c_format.h"

namespace {

// Types 0 to 2 keep their own slot and the rest share slot 3, which no vote equals, so those
// points count as wrong under every vote.
int TypeSlot(uint8_t type) { return type <= 2 ? type : 3; }

}  // namespace

// Tallies the points per block once, so Extend works from counts and never reads the store again.
// The trees must already have their plane size, since it sets the number of blocks.
void BoostingCurve::Start(const PointStore& store, const BoostedTrees& trees) {
  blocks.assign(static_cast<size_t>(trees.columns) * trees.rows, BlockCounts{});
  totals.assign(blocks.size(), 0.0);
  voteWeight = 0;
  points.clear();
  stopIteration = -1;
  trainingInside = 0;
  testCount = store.testCount;
  testOutside = 0;
  for (int i = 0; i < store.trainingCount; ++i) {
    const PlanePoint& p = store.trainingPoints[i];
    const int block = trees.BlockOf(p.x, p.y);
    if (block < 0) continue;
    ++trainingInside;
    ++blocks[static_cast<size_t>(block)].training[static_cast<size_t>(TypeSlot(p.type))];
  }
  for (int i = 0; i < store.testCount; ++i) {
    const PlanePoint& p = store.testPoints[i];
    const int block = trees.BlockOf(p.x, p.y);
    if (block < 0) {
      ++testOutside;
      continue;
    }
    ++blocks[static_cast<size_t>(block)].test[static_cast<size_t>(TypeSlot(p.type))];
  }
}

void BoostingCurve::Extend(const BoostedTrees& trees, const BoostingOutcome& outcome,
                           int iterations) {
  iterations = std::min({iterations, trees.Count(), MAX_ITERATIONS});
  // Resumes after the last recorded iteration, so each tree enters the totals once and a repeated
  // call with the same count adds nothing.
  for (int t = static_cast<int>(points.size()); t < iterations; ++t) {
    // The vote takes the trees in their order, as the run's does; a tree of
    // weight 0 (one after an early stop) is left out of it.
    const double weight = outcome.classifierWeight[t];
    const uint8_t* labels = trees.Tree(t);
    if (weight != 0) {
      // Absolute weights keep the sum an upper limit, up to rounding, on any block's total, even
      // when a negative weight turns a tree's vote around.
      voteWeight += std::fabs(weight);
      for (size_t b = 0; b < totals.size(); ++b) {
        if (labels[b] == 1) {
          totals[b] += weight;
        } else if (labels[b] == 2) {
          totals[b] -= weight;
        }
      }
    }
    int trainingWrong = 0;
    // Test points off the plane are in no block, so they are added here to stay wrong in every
    // iteration.
    int testWrong = testOutside;
    for (size_t b = 0; b < totals.size(); ++b) {
      // An exact tie votes 0, which gets only the points of type 0 right.
      const size_t vote = totals[b] > 0 ? 1 : totals[b] < 0 ? 2 : 0;
      const BlockCounts& counts = blocks[b];
      // With training counts 2, 5, 1, 1 and a total of 0.4 the vote is 1, so 2 + 1 + 1 = 4 points
      // are wrong.
      for (size_t type = 0; type < 4; ++type) {
        if (type == vote) continue;
        trainingWrong += counts.training[type];
        testWrong += counts.test[type];
      }
    }
    points.push_back({trainingInside == 0 ? 0
                                          : static_cast<double>(trainingWrong) / trainingInside,
                      testCount == 0 ? 0 : static_cast<double>(testWrong) / testCount});
  }
}

void BoostingCurve::Finish(const BoostedTrees& trees, const BoostingOutcome& outcome) {
  // Takes in the trees not yet counted, such as the last one, whose weight was not set when the
  // run's callback came. Without any trees the stop iteration stays -1.
  Extend(trees, outcome, trees.Count());
  stopIteration = static_cast<int>(points.size()) - 1;
}

std::string CurveCsvText(const BoostingCurve& curve) {
  std::string text = "iteration,training error,test error,stopped\n";
  const std::vector<CurvePoint>& points = curve.Points();
  for (size_t t = 0; t < points.size(); ++t) {
    // 17 significant digits let a double be read back exactly.
    text += CFormat("%d,%.17g,%.17g,%d\n", static_cast<int>(t), points[t].trainingError,
                    points[t].testError, static_cast<int>(t) == curve.StopIteration() ? 1 : 0);
  }
  return text;
}
