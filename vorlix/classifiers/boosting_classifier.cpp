// SPDX-License-Identifier: BSD-3-Clause
// Boosting of grid trees behind the classifier interface. The run's outcome
// stays with the classifier, for its report and the log's stop message.

#include <algorithm>
#include <cmath>

#include "shared/c_format.h"
#include "vorlix/classifiers/boosting_report.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/classifiers/plane_boosting_reference.h"
#include "vorlix/classifiers/plane_classifier.h"

namespace {

using BoostFunction = bool (*)(const PointStore&, ClassGrid&, BoostingOutcome&,
                               const std::function<void()>&, const std::function<bool()>&, bool,
                               BoostedTrees*);

// The literal run goes to its end: only the tests run it.
bool LiteralBoost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
                  const std::function<void()>& afterIteration, const std::function<bool()>&,
                  bool, BoostedTrees* trees) {
  return reference::Boost(points, classGrid, outcome, afterIteration, trees);
}

template <BoostFunction BoostTrees>
class BoostingClassifier final : public PlaneClassifier {
 public:
  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>& afterIteration) override {
    FillUnlessStopped(points, classGrid, afterIteration, {}, true);
  }
  bool FillUnlessStopped(const PointStore& points, ClassGrid& classGrid,
                         const std::function<void()>& afterIteration,
                         const std::function<bool()>& stopRequested,
                         bool showIterations) override {
    trees.Start(classGrid.Width(), classGrid.Height());
    curve.Start(points, trees);
    const bool completed = BoostTrees(
        points, classGrid, *outcome,
        [&] {
          // The newest tree has no weight yet.
          curve.Extend(trees, *outcome, trees.Count() - 1);
          if (afterIteration) afterIteration();
        },
        stopRequested, showIterations, &trees);
    if (completed) curve.Finish(trees, *outcome);
    return completed;
  }
  RunReport Report() const override {
    return {BoostStopMessage(outcome->stop, outcome->stopIteration),
            BoostingReportText(*outcome)};
  }
  const BoostingCurve* Curve() const override { return &curve; }
  // The weighted vote's margin: how far the block's total lies from a tie,
  // as a share of all the weight that voted.
  bool Shades(std::vector<uint8_t>& shades) const override {
    shades.resize(static_cast<size_t>(trees.width) * trees.height);
    const std::vector<double>& vote = curve.Vote();
    const double weight = curve.VoteWeight();
    std::vector<uint8_t> blockShades(vote.size());
    for (size_t b = 0; b < vote.size(); ++b) {
      const double share = weight > 0 ? std::min(std::fabs(vote[b]) / weight, 1.0) : 0;
      blockShades[b] = static_cast<uint8_t>(std::lround(share * 255));
    }
    // A block's cells all take its shade, a row of blocks at a time.
    for (int y = 0; y < trees.height; ++y) {
      uint8_t* row = shades.data() + static_cast<size_t>(y) * trees.width;
      const size_t firstBlock = static_cast<size_t>(y / TREE_CLASSIFICATION_STEP) * trees.columns;
      for (int column = 0; column < trees.columns; ++column) {
        const int left = column * TREE_CLASSIFICATION_STEP;
        const int right = std::min(left + TREE_CLASSIFICATION_STEP, trees.width);
        std::fill(row + left, row + right, blockShades[firstBlock + static_cast<size_t>(column)]);
      }
    }
    return true;
  }
  bool PaintVoteAfter(int iteration, ClassGrid& classGrid) const override {
    if (curve.StopIteration() < 0 || iteration < 0 || iteration > curve.StopIteration() ||
        iteration >= trees.Count() || classGrid.Width() != trees.width ||
        classGrid.Height() != trees.height) {
      return false;
    }
    // The totals as the run's vote sums them, tree by tree in order.
    std::vector<double> totals(static_cast<size_t>(trees.columns) * trees.rows, 0.0);
    for (int t = 0; t <= iteration; ++t) {
      const double weight = outcome->classifierWeight[static_cast<size_t>(t)];
      if (weight == 0) continue;
      const uint8_t* labels = trees.Tree(t);
      for (size_t b = 0; b < totals.size(); ++b) {
        if (labels[b] == 1) {
          totals[b] += weight;
        } else if (labels[b] == 2) {
          totals[b] -= weight;
        }
      }
    }
    for (int y = 0; y < trees.height; ++y) {
      const size_t firstBlock = static_cast<size_t>(y / TREE_CLASSIFICATION_STEP) * trees.columns;
      for (int x = 0; x < trees.width; ++x) {
        const double total = totals[firstBlock + static_cast<size_t>(x / TREE_CLASSIFICATION_STEP)];
        classGrid.Set(x, y, total > 0 ? 1 : total < 0 ? 2 : 0);
      }
    }
    return true;
  }

 private:
  // Large: one weight per point slot.
  std::unique_ptr<BoostingOutcome> outcome = std::make_unique<BoostingOutcome>();
  BoostedTrees trees;
  BoostingCurve curve;
};

std::string StartedText(const std::string& stamp) {
  return CFormat(
      "%s Vorlix algorithm started...\r\n\tMAX_ITERATIONS=%d MIN_RECT=%d "
      "TREE_CLASSIFICATION_STEP=%d\r\n",
      stamp.c_str(), MAX_ITERATIONS, MIN_RECT, TREE_CLASSIFICATION_STEP);
}

}  // namespace

PlaneClassifierRow BoostingRow() {
  return {"boost",
          "run boosting",
          "S",
          "runBoosting",
          0,
          true,
          "Boosting",
          MAX_ITERATIONS,
          StartedText,
          // "finihed" is how the run log has always spelt it.
          "Vorlix algorithm --> finihed",
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<BoostingClassifier<Boost>>();
          },
          []() -> std::unique_ptr<PlaneClassifier> {
            return std::make_unique<BoostingClassifier<LiteralBoost>>();
          },
          "Run boosting",
          "Run boosting of classification trees and paint the plane by its vote (Esc stops it)"};
}
