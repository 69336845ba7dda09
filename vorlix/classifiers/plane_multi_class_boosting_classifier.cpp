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

namespace {

constexpr int MOST_ROUNDS = 1000;
constexpr double SMALLEST_ERROR = 1e-10;
constexpr double ROUNDING = 1e-12;

class PlaneMultiClassBoostingClassifier final : public PlaneClassifier {
 public:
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
    std::array<int, 256> counts{};
    for (const PlanePoint& p : training) ++counts[p.type];
    int types = 0;
    for (const int count : counts) types += count > 0 ? 1 : 0;
    std::vector<double> weights(training.size(), 1.0);
    Tally tally(classGrid);
    if (types < 2) {
      tally.Add(GrowPlaneImpurityTree(training, weights, 0, 1), 1.0);
      tally.Paint(classGrid);
      return true;
    }
    const double bound = 1.0 - 1.0 / types;
    for (double& w : weights) w /= static_cast<double>(training.size());
    bool voted = false;
    for (int round = 0; round < rounds && round < MOST_ROUNDS; ++round) {
      PlaneImpurityTree tree = GrowPlaneImpurityTree(training, weights, depth, 1);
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
    if (!voted) tally.Add(GrowPlaneImpurityTree(training, weights, 0, 1), 1.0);
    tally.Paint(classGrid);
    return true;
  }

 private:
  // Each pixel's votes per type so far, so that a round adds only its own.
  class Tally {
   public:
    explicit Tally(const ClassGrid& grid)
        : width(grid.Width()), height(grid.Height()) {}
    void Add(const PlaneImpurityTree& tree, double vote) {
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint8_t type = tree.TypeAt(x, y);
          int slot = 0;
          while (slot < static_cast<int>(types.size()) && types[slot] != type) ++slot;
          if (slot == static_cast<int>(types.size())) {
            types.push_back(type);
            votes.resize(types.size() * Cells(), 0.0);
          }
          votes[slot * Cells() + static_cast<size_t>(y) * width + x] += vote;
        }
      }
    }
    void Paint(ClassGrid& grid) const {
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const size_t cell = static_cast<size_t>(y) * width + x;
          int best = -1;
          for (size_t slot = 0; slot < types.size(); ++slot) {
            const double v = votes[slot * Cells() + cell];
            if (v <= 0.0) continue;
            const double b = best < 0 ? 0.0 : votes[static_cast<size_t>(best) * Cells() + cell];
            if (best < 0 || v > b || (v == b && types[slot] < types[best])) {
              best = static_cast<int>(slot);
            }
          }
          grid.Set(x, y, best < 0 ? uint8_t{0} : types[best]);
        }
      }
    }

   private:
    size_t Cells() const { return static_cast<size_t>(width) * height; }
    const int width;
    const int height;
    std::vector<uint8_t> types;
    std::vector<double> votes;
  };

  int rounds = 50;
  int depth = 2;
};

std::string StartedText(const std::string& stamp) {
  return CFormat("%s multi-class boosting algorithm started\r\n", stamp.c_str());
}

std::unique_ptr<PlaneClassifier> Make() {
  return std::make_unique<PlaneMultiClassBoostingClassifier>();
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
          Make,
          Make,
          "Run multi-class boosting",
          "Paint the plane round by round by boosted impurity trees",
          {{"rounds", 50, 1, MOST_ROUNDS}, {"depth", 2, 1, 10}}};
}
