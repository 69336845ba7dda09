// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/multi_class_boosting.h"

#include <array>
#include <cmath>
#include <utility>

#include "zentrel/classifiers/impurity_tree_reference.h"
#include "zentrel/classifiers/multi_class_boosting_reference.h"

namespace {

// A perfect round's error, so that its vote is large but finite.
constexpr double SMALLEST_ERROR = 1e-10;
// Weights that are equal on paper sum a little apart: an error this close
// to the bound is at the bound.
constexpr double ROUNDING = 1e-12;

}  // namespace

// Trains a weighted vote of impurity trees and predicts with it. TrainWith holds the rounds, and
// both public trainers pass it nothing but their way of growing a tree, so errors, votes and
// weights go through the same arithmetic in either. Each round's weights depend on the misses of
// the round before, so the rounds cannot be reordered. Predict adds every tree's vote to the class
// it names and takes the highest tally, the smaller code on a tie; without trees it returns the
// fallback, which is -1 if there were no rows.
int MultiClassBoosting::Predict(const SurveyRecord& record) const {
  if (trees.empty()) return fallback;
  std::array<double, 256> tally{};
  std::array<bool, 256> named{};
  for (size_t t = 0; t < trees.size(); ++t) {
    const int code = trees[t].Predict(record);
    tally[code] += votes[t];
    named[code] = true;
  }
  int best = -1;
  for (int c = 0; c < 256; ++c) {
    // Only classes that some tree named compete. Votes of 0.4 for class 2, and 0.3 and 0.2 for
    // class 5, tally 0.4 against 0.5, so 5 wins.
    if (named[c] && (best < 0 || tally[c] > tally[best])) best = c;
  }
  return best;
}

namespace {

// The rounds, each tree grown by growTree(weights, limits) on the rows.
template <typename GrowTree>
MultiClassBoosting TrainWith(const SurveyRecord* records, const std::vector<int>& rows,
                             const MultiClassBoostingLimits& limits, const GrowTree& growTree) {
  MultiClassBoosting boosting;
  if (rows.empty()) return boosting;
  std::array<int, 256> counts{};
  for (const int r : rows) ++counts[records[r].code[0]];
  int classes = 0;
  for (int c = 0; c < 256; ++c) {
    if (counts[c] == 0) continue;
    ++classes;
    if (boosting.fallback < 0 || counts[c] > counts[boosting.fallback]) boosting.fallback = c;
  }
  // With a single class the bound would be 0 and ln(K - 1) minus infinity; the fallback answers
  // alone.
  if (classes < 2) return boosting;
  const double bound = 1.0 - 1.0 / classes;
  std::vector<double> weights(rows.size(), 1.0 / static_cast<double>(rows.size()));
  for (int round = 0; round < limits.rounds; ++round) {
    ImpurityTree tree = growTree(weights, ImpurityTreeLimits{limits.depth, 1});
    double total = 0.0;
    double wrong = 0.0;
    // Remembered because the tree is moved into the result before the weights are raised, and can
    // no longer be asked by then.
    std::vector<bool> missed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      missed[i] = tree.Predict(records[rows[i]]) != records[rows[i]].code[0];
      total += weights[i];
      if (missed[i]) wrong += weights[i];
    }
    const double error = wrong / total;
    // Going on would be pointless: the weights are unchanged, so the next round would grow the
    // same tree.
    if (error >= bound - ROUNDING) break;
    const double clipped = error < SMALLEST_ERROR ? SMALLEST_ERROR : error;
    const double vote = std::log((1.0 - clipped) / clipped) + std::log(classes - 1.0);
    boosting.trees.push_back(std::move(tree));
    boosting.votes.push_back(vote);
    // A perfect round decides alone: the weights have nothing left to teach.
    if (error < SMALLEST_ERROR) break;
    // With 3 classes and an error of 0.25 the vote is ln 3 + ln 2, so missed weights are
    // multiplied by 6: 0.25 becomes 1.5 beside the untouched 0.75. Divided by their sum of 2.25,
    // the misses hold 2/3 of the weight, exactly the bound, so this same tree would be no better
    // than guessing next round.
    const double raise = std::exp(vote);
    double sum = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (missed[i]) weights[i] *= raise;
      sum += weights[i];
    }
    for (double& w : weights) w /= sum;
  }
  return boosting;
}

}  // namespace

MultiClassBoosting TrainMultiClassBoosting(const SurveyRecord* records,
                                           const std::vector<int>& rows,
                                           const MultiClassBoostingLimits& limits) {
  // Laid out once for all the rounds' trees.
  const ImpurityTreeRows laidOut = ImpurityTreeRowsOf(records, rows);
  return TrainWith(records, rows, limits,
                   [&laidOut](const std::vector<double>& weights, const ImpurityTreeLimits& tree) {
                     return GrowImpurityTree(laidOut, weights, tree);
                   });
}

MultiClassBoosting reference::TrainMultiClassBoosting(const SurveyRecord* records,
                                                      const std::vector<int>& rows,
                                                      const MultiClassBoostingLimits& limits) {
  // Nothing is shared between rounds here: each tree is grown from the records again.
  return TrainWith(records, rows, limits,
                   [&](const std::vector<double>& weights, const ImpurityTreeLimits& tree) {
                     return reference::GrowImpurityTree(records, rows, weights, tree);
                   });
}
