// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/impurity_tree_reference.h"

#include <algorithm>
#include <array>
#include <utility>

#include "zentrel/classifiers/impurity_tree_rules.h"

namespace {

using impurity_tree_rules::CODES;
using impurity_tree_rules::Split;
using impurity_tree_rules::WeightedGini;

// Grows one tree depth first: Grow appends a node, gives it the prediction of its members, asks
// BestSplit for a question and threshold, and recurses into the two sides. The constructor has to
// see the classes of all the rows first, because both methods index their sums by the dense class
// numbers it hands out. Members are positions in rows and weights, so weights[m] belongs to
// records[rows[m]]. The finished tree is moved out of the grower, which is then spent.
class Grower {
 public:
  Grower(const SurveyRecord* records, const std::vector<double>& weights,
         const ImpurityTreeLimits& limits, const std::vector<int>& rows)
      : records(records), weights(weights), limits(limits) {
    // The classes present, numbered densely so that the counts stay small.
    classIndex.fill(-1);
    for (const int r : rows) {
      const uint8_t code = records[r].code[0];
      if (classIndex[code] < 0) classIndex[code] = 0;
    }
    // Numbered in ascending order of code: classes 0, 2 and 11 become 0, 1 and 2. Grow relies on
    // this order to settle ties towards the smaller code.
    for (int c = 0; c < CODES; ++c) {
      if (classIndex[c] >= 0) {
        classIndex[c] = static_cast<int>(classCodes.size());
        classCodes.push_back(static_cast<uint8_t>(c));
      }
    }
  }

  // `members` are positions in rows/weights.
  int Grow(const std::vector<int>& rows, const std::vector<int>& members, int depth) {
    // Kept as an index, not a reference: the recursion below appends to tree.nodes, which may move
    // its elements.
    const int node = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    std::vector<double> classWeights(classCodes.size(), 0.0);
    std::vector<int> classCounts(classCodes.size(), 0);
    double total = 0.0;
    for (const int m : members) {
      const int k = classIndex[records[rows[m]].code[0]];
      classWeights[k] += weights[m];
      ++classCounts[k];
      total += weights[m];
    }
    int best = 0;
    // A strict comparison keeps the smaller class code on a tie. When the weights sum to nothing,
    // the counts decide instead.
    for (size_t k = 1; k < classCodes.size(); ++k) {
      const bool heavier =
          total > 0.0 ? classWeights[k] > classWeights[best] : classCounts[k] > classCounts[best];
      if (heavier) best = static_cast<int>(k);
    }
    tree.nodes[node].prediction = classCodes.empty() ? 0 : classCodes[best];
    int classesHere = 0;
    for (const int count : classCounts) classesHere += count > 0 ? 1 : 0;
    // Two sides of at least leaf members need 2 * leaf in all: with leaf 2, a node of 3 stays a
    // leaf. A node of one class has no impurity left to gain from.
    if (depth >= limits.depth || classesHere < 2 ||
        static_cast<int>(members.size()) < 2 * limits.leaf) {
      return node;
    }
    const Split split = BestSplit(rows, members, WeightedGini(classWeights, total));
    if (split.question == 0) return node;
    std::vector<int> left;
    std::vector<int> right;
    for (const int m : members) {
      (records[rows[m]].code[split.question] < split.threshold ? left : right).push_back(m);
    }
    tree.nodes[node].question = split.question;
    tree.nodes[node].threshold = split.threshold;
    // The whole left subtree is numbered before the right one, so a left child directly follows
    // its parent in tree.nodes. Another order of growth would number the nodes differently.
    const int leftNode = Grow(rows, left, depth + 1);
    const int rightNode = Grow(rows, right, depth + 1);
    tree.nodes[node].left = leftNode;
    tree.nodes[node].right = rightNode;
    return node;
  }

  ImpurityTree tree;

 private:
  Split BestSplit(const std::vector<int>& rows, const std::vector<int>& members,
                  double parentImpurity) {
    const size_t classes = classCodes.size();
    Split best;
    std::vector<double> byCode(CODES * classes);
    std::array<int, CODES> countByCode{};
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      std::fill(byCode.begin(), byCode.end(), 0.0);
      countByCode.fill(0);
      double total = 0.0;
      for (const int m : members) {
        const SurveyRecord& record = records[rows[m]];
        byCode[record.code[j] * classes + static_cast<size_t>(classIndex[record.code[0]])] +=
            weights[m];
        ++countByCode[record.code[j]];
        total += weights[m];
      }
      std::vector<double> left(classes, 0.0);
      std::vector<double> right(classes, 0.0);
      // All the weight starts on the right; the loop below moves it to the left code by code, so
      // each threshold is weighed without another pass over the members.
      for (int c = 0; c < CODES; ++c) {
        for (size_t k = 0; k < classes; ++k) right[k] += byCode[c * classes + k];
      }
      double leftTotal = 0.0;
      int leftCount = 0;
      const int count = static_cast<int>(members.size());
      // Code 255 is never moved, as nothing could then remain on the right.
      for (int c = 0; c + 1 < CODES; ++c) {
        // A code that no member has would only repeat the previous division under a higher
        // threshold.
        if (countByCode[c] == 0) continue;
        for (size_t k = 0; k < classes; ++k) {
          left[k] += byCode[c * classes + k];
          right[k] -= byCode[c * classes + k];
          leftTotal += byCode[c * classes + k];
        }
        leftCount += countByCode[c];
        // The left side can still grow, but the right one only shrinks, hence continue here and
        // break below. With 7 members and leaf 3, a left count of 2 goes on, 3 and 4 are weighed,
        // and 5 ends the question.
        if (leftCount < limits.leaf) continue;
        if (count - leftCount < limits.leaf) break;
        // Two classes of weight 2 each give a parent impurity of 4 - 8 / 4 = 2; a split that
        // separates them leaves 0 on both sides, a gain of 2.
        const double gain =
            parentImpurity - WeightedGini(left, leftTotal) - WeightedGini(right, total - leftTotal);
        // Below this a gain is rounding, not a better split.
        if (gain > best.gain + 1e-12 * (total > 0.0 ? total : 1.0)) {
          // Near ties keep what was found first, the smaller question and then the lower
          // threshold. The threshold is c + 1 because Grow sends codes below it to the left.
          best = {j, c + 1, gain};
        }
      }
    }
    return best;
  }

  const SurveyRecord* records;
  // Held by reference, so the caller's weights must outlive the grower.
  const std::vector<double>& weights;
  const ImpurityTreeLimits limits;
  std::array<int, CODES> classIndex{};
  std::vector<uint8_t> classCodes;
};

}  // namespace

namespace reference {

ImpurityTree GrowImpurityTree(const SurveyRecord* records, const std::vector<int>& rows,
                              const std::vector<double>& weights,
                              const ImpurityTreeLimits& limits) {
  // No rows give a tree without nodes, not a lone leaf.
  if (rows.empty()) return {};
  Grower grower(records, weights, limits, rows);
  std::vector<int> members(rows.size());
  for (size_t m = 0; m < rows.size(); ++m) members[m] = static_cast<int>(m);
  grower.Grow(rows, members, 0);
  return std::move(grower.tree);
}

}  // namespace reference
