// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "zentrel/classifiers/impurity_tree.h"

// Boosting for K classes: each round grows an impurity tree on the
// weighted records; a round whose weighted error e reaches 1 - 1/K (no
// better than guessing) ends the training unused, any other votes
// ln((1 - e) / e) + ln(K - 1) and raises the weight of the records it
// misclassified by e to that power. A record gets the class of most votes,
// the smaller code on a tie.
struct MultiClassBoosting {
  std::vector<ImpurityTree> trees;
  std::vector<double> votes;
  // What answers when no round voted: the class of most records.
  int fallback = -1;

  int Predict(const SurveyRecord& record) const;
};

struct MultiClassBoostingLimits {
  int rounds = 50;
  int depth = 2;
};

// Trains on records[rows[i]]; empty rows leave no tree and fallback -1.
MultiClassBoosting TrainMultiClassBoosting(const SurveyRecord* records,
                                           const std::vector<int>& rows,
                                           const MultiClassBoostingLimits& limits);
