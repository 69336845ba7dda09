// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

// What the impurity tree's fast growth and the literal one in
// impurity_tree_reference.cpp share, so that both weigh a split with the
// very same arithmetic.
namespace impurity_tree_rules {

// Codes a question's answers can take.
inline constexpr int CODES = 256;

// Weight times the Gini impurity of a node: W - sum of w_c^2 / W.
inline double WeightedGini(const std::vector<double>& classWeights, double total) {
  if (total <= 0.0) return 0.0;
  double squares = 0.0;
  for (const double w : classWeights) squares += w * w;
  return total - squares / total;
}

// The best split of a node found so far; question 0 is none.
struct Split {
  int question = 0;
  int threshold = 0;
  double gain = 0.0;
};

}  // namespace impurity_tree_rules
