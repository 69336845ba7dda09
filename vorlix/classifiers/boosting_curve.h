// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <vector>

#include "vorlix/classifiers/plane_boosting.h"

// The training and test error of a boosting run's vote after each iteration,
// counted as the plane's run counts them: a training point off the plane is
// left out, a test point off the plane is wrong. The vote after the last
// iteration is the one the run paints, so the last point holds the run's
// errors.
struct CurvePoint {
  double trainingError = 0;
  double testError = 0;
};

class BoostingCurve {
 public:
  // No iterations yet; the points per block of the trees' plane. The points
  // may change afterwards: the curve is of the points the run had.
  void Start(const PointStore& points, const BoostedTrees& trees);
  // Adds the iterations up to `iterations` (at most the trees there are),
  // whose weights the outcome must hold by then.
  void Extend(const BoostedTrees& trees, const BoostingOutcome& outcome, int iterations);
  // The run is over: the rest of the trees, and the iteration it stopped at.
  void Finish(const BoostedTrees& trees, const BoostingOutcome& outcome);

  const std::vector<CurvePoint>& Points() const { return points; }
  // The last iteration of a finished run; -1 while it runs.
  int StopIteration() const { return stopIteration; }
  // The weighted vote so far, per block of the trees (positive for class 1,
  // negative for class 2), and the sum of the weights in it.
  const std::vector<double>& Vote() const { return totals; }
  double VoteWeight() const { return voteWeight; }
  // The run's test points; with none, its test error is no figure at all.
  int TestPoints() const { return testCount; }

 private:
  // Points of each type 0 to 2 and of any other type, in one block.
  struct BlockCounts {
    std::array<int, 4> training{};
    std::array<int, 4> test{};
  };

  std::vector<BlockCounts> blocks;
  int trainingInside = 0;
  int testCount = 0;
  int testOutside = 0;
  std::vector<double> totals;
  double voteWeight = 0;
  std::vector<CurvePoint> points;
  int stopIteration = -1;
};

// "iteration,training error,test error,stopped" and a line per iteration,
// counted from 0 as the boosting report and the log's stop message count
// them, the last one marked "1" as the iteration the run stopped at.
std::string CurveCsvText(const BoostingCurve& curve);
