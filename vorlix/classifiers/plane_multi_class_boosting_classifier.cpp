// SPDX-License-Identifier: BSD-3-Clause
// Boosting of impurity trees for K types: each round's tree is grown on the
// weighted training points; a round whose weighted error e reaches
// 1 - 1/K ends the run, any other votes ln((1 - e)/e) + ln(K - 1) and
// raises the weight of the points it missed by e to that power. The plane
// is repainted after each round by the votes so far, the smaller type on a
// tie.
#include <array>
#include <cmath>
#include <vector>

#include "shared/c_format.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_impurity_tree.h"
#include "vorlix/classifiers/plane_impurity_tree_reference.h"
#include "vorlix/classifiers/plane_vote_tally.h"
#include "vorlix/classifiers/plane_vote_tally_reference.h"

namespace {

constexpr int MOST_ROUNDS = 1000;
constexpr double SMALLEST_ERROR = 1e-10;
constexpr double ROUNDING = 1e-12;

class PlaneMultiClassBoostingClassifier final : public PlaneClassifier {
 public:
  // literal: the trees grown as defined and voted cell by cell, the
  // yardstick of the tests.
  explicit PlaneMultiClassBoostingClassifier(bool literal) : literal(literal) {}

  void SetParameters(const std::vector<int>& values) override {
    if (values.size() >= 2) {
      rounds = values[0];
      depth = values[1];
    }
  }

  void Fill(const PointStore& points, ClassGrid& classGrid,
            const std::function<void()>& afterIteration) override {
    FillUnlessStopped(points, classGrid, afterIteration, [] { return false; }, true);
  }

  bool FillUnlessStopped(const PointStore& points, ClassGrid& classGrid,
                         const std::function<void()>& afterIteration,
                         const std::function<bool()>& stopRequested,
                         bool showIterations) override {
    const std::vector<PlanePoint> training(points.trainingPoints,
                                           points.trainingPoints + points.trainingCount);
    if (literal) {
      return Boost<reference::VoteTally>(
          training, classGrid, afterIteration, stopRequested, showIterations,
          [&](const std::vector<double>& weights, int treeDepth) {
            return reference::GrowPlaneImpurityTree(training, weights, treeDepth, 1);
          });
    }
    const PlaneImpurityOrders orders = SortForImpurityTree(training);
    return Boost<VoteTally>(training, classGrid, afterIteration, stopRequested, showIterations,
                            [&](const std::vector<double>& weights, int treeDepth) {
                              return GrowPlaneImpurityTree(training, orders, weights, treeDepth, 1);
                            });
  }

 private:
  // The rounds, with the tally and the grower of either kind.
  template <typename Tally, typename Grow>
  bool Boost(const std::vector<PlanePoint>& training, ClassGrid& classGrid,
             const std::function<void()>& afterIteration,
             const std::function<bool()>& stopRequested, bool showIterations,
             const Grow& grow) const {
    std::array<int, 256> counts{};
    for (const PlanePoint& p : training) ++counts[p.type];
    int types = 0;
    for (const int count : counts) types += count > 0 ? 1 : 0;
    std::vector<double> weights(training.size(), 1.0);
    Tally tally(classGrid);
    if (types < 2) {
      tally.Add(grow(weights, 0), 1.0);
      tally.Paint(classGrid);
      return true;
    }
    const double bound = 1.0 - 1.0 / types;
    for (double& w : weights) w /= static_cast<double>(training.size());
    bool voted = false;
    for (int round = 0; round < rounds && round < MOST_ROUNDS; ++round) {
      const PlaneImpurityTree tree = grow(weights, depth);
      double total = 0.0;
      double wrong = 0.0;
      std::vector<bool> missed(training.size());
      for (size_t i = 0; i < training.size(); ++i) {
        missed[i] = tree.TypeAt(training[i].x, training[i].y) != training[i].type;
        total += weights[i];
        if (missed[i]) wrong += weights[i];
      }
      const double error = wrong / total;
      if (error >= bound - ROUNDING) break;
      const double clipped = error < SMALLEST_ERROR ? SMALLEST_ERROR : error;
      const double vote = std::log((1.0 - clipped) / clipped) + std::log(types - 1.0);
      tally.Add(tree, vote);
      voted = true;
      if (showIterations) {
        tally.Paint(classGrid);
        afterIteration();
      }
      if (stopRequested()) return false;
      if (error < SMALLEST_ERROR) break;
      double sum = 0.0;
      for (size_t i = 0; i < training.size(); ++i) {
        if (missed[i]) weights[i] *= std::exp(vote);
        sum += weights[i];
      }
      for (double& w : weights) w /= sum;
    }
    // No round better than guessing: the type of most points answers.
    if (!voted) tally.Add(grow(weights, 0), 1.0);
    tally.Paint(classGrid);
    return true;
  }

  const bool literal;
  int rounds = 50;
  int depth = 2;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s multi-class boosting algorithm started\r\n", stamp.c_str());
}

std::unique_ptr<PlaneClassifier> MakeFast() {
  return std::make_unique<PlaneMultiClassBoostingClassifier>(false);
}
std::unique_ptr<PlaneClassifier> MakeLiteral() {
  return std::make_unique<PlaneMultiClassBoostingClassifier>(true);
}

}  // namespace

PlaneClassifierRow PlaneMultiClassBoostingRow() {
  return {"adaboost",
          "run multi-class boosting (adaboost.rounds, adaboost.depth)",
          "A",
          "runMultiClassBoosting",
          6,
          false,
          "AdaBoost",
          MOST_ROUNDS,
          StartedText,
          "multi-class boosting algorithm --> finished",
          MakeFast,
          MakeLiteral,
          "Run multi-class boosting",
          "Paint the plane round by round by boosted impurity trees",
          {{"rounds", 50, 1, MOST_ROUNDS}, {"depth", 2, 1, 10}}};
}
