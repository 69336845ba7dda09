// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zentrel/data/survey_record.h"

// A binary tree over the answer codes, grown by the weighted Gini impurity
// for any number of classes. A record goes left when its code of the
// node's question is below the node's threshold; a missing answer is code
// NA_CODE like any other, so it goes right of every threshold up to it.
struct ImpurityTreeNode {
  // 0 in a leaf.
  int question = 0;
  int threshold = 0;
  int left = -1;
  int right = -1;
  // The class a walk that ends here predicts.
  uint8_t prediction = 0;
};

struct ImpurityTree {
  // The root first; empty before growing.
  std::vector<ImpurityTreeNode> nodes;

  // The class code the tree gives the record, -1 for an empty tree.
  int Predict(const SurveyRecord& record) const;
};

struct ImpurityTreeLimits {
  // Depth of the deepest leaf: 0 is the root alone.
  int depth = 8;
  // The fewest records either side of a split may hold.
  int leaf = 1;
};

// Grows a tree on records[rows[i]] with weights[i]. A node becomes a leaf
// at the depth limit, when its records are of one class, or when no split
// leaves `leaf` records either side and lowers the impurity; it predicts
// the class of most weight there, the smaller code on a tie. Of equally
// good splits the first question and the lowest threshold win.
ImpurityTree GrowImpurityTree(const SurveyRecord* records, const std::vector<int>& rows,
                              const std::vector<double>& weights,
                              const ImpurityTreeLimits& limits);

// Training records laid out once for growing trees on them again and again
// with other weights (boosting): per row its class, numbered densely in
// code order at [0], and its answers to questions 1..13 at [1..13].
struct ImpurityTreeRows {
  std::vector<std::array<uint8_t, 16>> packed;
  // The class code of each dense number.
  std::vector<uint8_t> classCodes;
};

ImpurityTreeRows ImpurityTreeRowsOf(const SurveyRecord* records, const std::vector<int>& rows);

// The same tree as above on rows laid out before, weights[i] for row i.
ImpurityTree GrowImpurityTree(const ImpurityTreeRows& rows, const std::vector<double>& weights,
                              const ImpurityTreeLimits& limits);
