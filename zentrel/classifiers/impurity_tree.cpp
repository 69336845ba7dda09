// SPDX-License-Identifier: BSD-3-Clause
// Growth reads each node's records once, summing the weights of all
// thirteen questions by code in that one pass (on several threads for large
// nodes, each summing questions of its own), and grows the two sides of a
// large node's split at once. Every sum still adds its weights in the
// records' order, so each candidate's gain is the same number the
// question-by-question passes of impurity_tree_reference.cpp give, and the
// candidates are weighed in the same order. Where every weight is 1 (the
// single tree), repeated records are summed once, by their count.
#include "zentrel/classifiers/impurity_tree.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/impurity_tree_rules.h"

namespace {

using impurity_tree_rules::CODES;
using impurity_tree_rules::Split;
using impurity_tree_rules::WeightedGini;

// Nodes of fewer records are summed on one thread, and the two sides of a
// split of fewer records grown one after the other: below these a thread
// costs more than it saves.
constexpr size_t PARALLEL_MEMBERS = 50000;
constexpr size_t PARALLEL_SUBTREE = 10000;

// A threshold of a question that leaves enough records either side, and
// what it gains.
struct Candidate {
  int threshold;
  double gain;
};

class Grower {
 public:
  // Row m stands for repeats[m] records of its answers and class, which
  // weigh weights[m] together.
  Grower(const ImpurityTreeRows& rows, const std::vector<double>& weights,
         const std::vector<int>& repeats, const ImpurityTreeLimits& limits)
      : rows(rows),
        weights(weights),
        repeats(repeats),
        limits(limits),
        classes(rows.classCodes.size()) {}

  // Appends the subtree of `members` (positions in rows/weights, in order)
  // to `tree` in the order the plain growth numbers its nodes: a node, its
  // left subtree, its right subtree. Returns the node's index.
  int Grow(const std::vector<int>& members, int depth, ImpurityTree& tree) const {
    const int node = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    std::vector<double> classWeights(classes, 0.0);
    std::vector<int> classCounts(classes, 0);
    double total = 0.0;
    int count = 0;
    for (const int m : members) {
      const int k = rows.packed[m][0];
      classWeights[k] += weights[m];
      classCounts[k] += repeats[m];
      count += repeats[m];
      total += weights[m];
    }
    int best = 0;
    for (size_t k = 1; k < classes; ++k) {
      const bool heavier =
          total > 0.0 ? classWeights[k] > classWeights[best] : classCounts[k] > classCounts[best];
      if (heavier) best = static_cast<int>(k);
    }
    tree.nodes[node].prediction = classes == 0 ? 0 : rows.classCodes[best];
    int classesHere = 0;
    for (const int n : classCounts) classesHere += n > 0 ? 1 : 0;
    if (depth >= limits.depth || classesHere < 2 || count < 2 * limits.leaf) {
      return node;
    }
    const Split split = BestSplit(members, count, WeightedGini(classWeights, total), total);
    if (split.question == 0) return node;
    std::array<std::vector<int>, 2> sides;
    for (const int m : members) {
      sides[rows.packed[m][split.question] < split.threshold ? 0 : 1].push_back(m);
    }
    tree.nodes[node].question = split.question;
    tree.nodes[node].threshold = split.threshold;
    int leftNode = 0;
    int rightNode = 0;
    if (members.size() < PARALLEL_SUBTREE) {
      leftNode = Grow(sides[0], depth + 1, tree);
      rightNode = Grow(sides[1], depth + 1, tree);
    } else {
      // Both sides at once, each into a tree of its own, joined in order.
      std::array<ImpurityTree, 2> grown;
      RunShares(2, [&](int side) { Grow(sides[side], depth + 1, grown[side]); });
      leftNode = Append(grown[0], tree);
      rightNode = Append(grown[1], tree);
    }
    tree.nodes[node].left = leftNode;
    tree.nodes[node].right = rightNode;
    return node;
  }

 private:
  // The candidates of question j in threshold order, from its sums by code.
  void CandidatesOf(const double* byCode, const int* countByCode, int count, double parentImpurity,
                    double total, std::vector<Candidate>& candidates) const {
    std::vector<double> left(classes, 0.0);
    std::vector<double> right(classes, 0.0);
    for (int c = 0; c < CODES; ++c) {
      for (size_t k = 0; k < classes; ++k) right[k] += byCode[c * classes + k];
    }
    double leftTotal = 0.0;
    int leftCount = 0;
    for (int c = 0; c + 1 < CODES; ++c) {
      if (countByCode[c] == 0) continue;
      for (size_t k = 0; k < classes; ++k) {
        left[k] += byCode[c * classes + k];
        right[k] -= byCode[c * classes + k];
        leftTotal += byCode[c * classes + k];
      }
      leftCount += countByCode[c];
      if (leftCount < limits.leaf) continue;
      if (count - leftCount < limits.leaf) break;
      candidates.push_back({c + 1, parentImpurity - WeightedGini(left, leftTotal) -
                                       WeightedGini(right, total - leftTotal)});
    }
  }

  // Sums the questions share+1, share+1+shares, ... in one pass over the
  // members and lists their candidates.
  void SumQuestions(const std::vector<int>& members, int count, int share, int shares,
                    double parentImpurity, double total,
                    std::array<std::vector<Candidate>, ATTRIBUTE_COUNT>& candidates) const {
    std::vector<int> questions;
    for (int j = share + 1; j < ATTRIBUTE_COUNT; j += shares) questions.push_back(j);
    const size_t owned = questions.size();
    std::vector<double> byCode(owned * CODES * classes, 0.0);
    std::vector<int> countByCode(owned * CODES, 0);
    for (const int m : members) {
      const std::array<uint8_t, 16>& row = rows.packed[m];
      const size_t k = row[0];
      for (size_t q = 0; q < owned; ++q) {
        const uint8_t code = row[questions[q]];
        byCode[(q * CODES + code) * classes + k] += weights[m];
        countByCode[q * CODES + code] += repeats[m];
      }
    }
    for (size_t q = 0; q < owned; ++q) {
      CandidatesOf(&byCode[q * CODES * classes], &countByCode[q * CODES], count, parentImpurity,
                   total, candidates[questions[q]]);
    }
  }

  Split BestSplit(const std::vector<int>& members, int count, double parentImpurity,
                  double total) const {
    std::array<std::vector<Candidate>, ATTRIBUTE_COUNT> candidates;
    const int shares =
        members.size() < PARALLEL_MEMBERS ? 1 : std::min(ATTRIBUTE_COUNT - 1, MachineThreads());
    // Each share writes the candidates of its own questions only.
    RunShares(shares, [&](int share) {
      SumQuestions(members, count, share, shares, parentImpurity, total, candidates);
    });
    Split best;
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      for (const Candidate& candidate : candidates[j]) {
        // Below this a gain is rounding, not a better split.
        if (candidate.gain > best.gain + 1e-12 * (total > 0.0 ? total : 1.0)) {
          best = {j, candidate.threshold, candidate.gain};
        }
      }
    }
    return best;
  }

  // Appends a subtree grown on its own, returning where its root went.
  static int Append(const ImpurityTree& subtree, ImpurityTree& tree) {
    const int offset = static_cast<int>(tree.nodes.size());
    for (ImpurityTreeNode node : subtree.nodes) {
      if (node.question != 0) {
        node.left += offset;
        node.right += offset;
      }
      tree.nodes.push_back(node);
    }
    return offset;
  }

  const ImpurityTreeRows& rows;
  const std::vector<double>& weights;
  const std::vector<int>& repeats;
  const ImpurityTreeLimits limits;
  const size_t classes;
};

// Positions 0 .. n-1 of the rows.
std::vector<int> AllMembers(const ImpurityTreeRows& rows) {
  std::vector<int> members(rows.packed.size());
  for (size_t m = 0; m < members.size(); ++m) members[m] = static_cast<int>(m);
  return members;
}

// Each distinct row of answers and class once, in the order first met, and
// how many of the rows it stands for.
struct RepeatedRows {
  ImpurityTreeRows rows;
  std::vector<int> repeats;
};

struct PackedRowHash {
  size_t operator()(const std::array<uint8_t, 16>& row) const {
    uint64_t low = 0;
    uint64_t high = 0;
    std::memcpy(&low, row.data(), 8);
    std::memcpy(&high, row.data() + 8, 8);
    return static_cast<size_t>((low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full) ^
                               (low >> 29));
  }
};

RepeatedRows RepeatedRowsOf(const ImpurityTreeRows& rows) {
  RepeatedRows repeated;
  repeated.rows.classCodes = rows.classCodes;
  std::unordered_map<std::array<uint8_t, 16>, int, PackedRowHash> known;
  for (const std::array<uint8_t, 16>& row : rows.packed) {
    const auto [at, added] = known.try_emplace(row, static_cast<int>(repeated.repeats.size()));
    if (added) {
      repeated.rows.packed.push_back(row);
      repeated.repeats.push_back(0);
    }
    ++repeated.repeats[at->second];
  }
  return repeated;
}

}  // namespace

int ImpurityTree::Predict(const SurveyRecord& record) const {
  if (nodes.empty()) return -1;
  int node = 0;
  while (nodes[node].question != 0) {
    node = record.code[nodes[node].question] < nodes[node].threshold ? nodes[node].left
                                                                     : nodes[node].right;
  }
  return nodes[node].prediction;
}

ImpurityTreeRows ImpurityTreeRowsOf(const SurveyRecord* records, const std::vector<int>& rows) {
  ImpurityTreeRows laidOut;
  // The classes present, numbered densely so that the sums stay small.
  std::array<int, CODES> classIndex;
  classIndex.fill(-1);
  for (const int r : rows) classIndex[records[r].code[0]] = 0;
  for (int c = 0; c < CODES; ++c) {
    if (classIndex[c] < 0) continue;
    classIndex[c] = static_cast<int>(laidOut.classCodes.size());
    laidOut.classCodes.push_back(static_cast<uint8_t>(c));
  }
  laidOut.packed.resize(rows.size());
  for (size_t m = 0; m < rows.size(); ++m) {
    const SurveyRecord& record = records[rows[m]];
    std::array<uint8_t, 16>& row = laidOut.packed[m];
    row.fill(0);
    row[0] = static_cast<uint8_t>(classIndex[record.code[0]]);
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) row[j] = record.code[j];
  }
  return laidOut;
}

ImpurityTree GrowImpurityTree(const ImpurityTreeRows& rows, const std::vector<double>& weights,
                              const ImpurityTreeLimits& limits) {
  if (rows.packed.empty()) return {};
  ImpurityTree tree;
  if (std::all_of(weights.begin(), weights.end(), [](double w) { return w == 1.0; })) {
    // Weights of 1 sum to whole numbers, exactly and in any order: the
    // records of one row of answers and class can be summed as one row
    // weighing their count, and give the same sums to the bit.
    const RepeatedRows repeated = RepeatedRowsOf(rows);
    std::vector<double> counts(repeated.repeats.begin(), repeated.repeats.end());
    Grower(repeated.rows, counts, repeated.repeats, limits)
        .Grow(AllMembers(repeated.rows), 0, tree);
    return tree;
  }
  const std::vector<int> once(rows.packed.size(), 1);
  Grower(rows, weights, once, limits).Grow(AllMembers(rows), 0, tree);
  return tree;
}

ImpurityTree GrowImpurityTree(const SurveyRecord* records, const std::vector<int>& rows,
                              const std::vector<double>& weights,
                              const ImpurityTreeLimits& limits) {
  return GrowImpurityTree(ImpurityTreeRowsOf(records, rows), weights, limits);
}
