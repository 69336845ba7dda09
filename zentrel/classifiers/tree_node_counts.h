// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <vector>

#include "zentrel/classifiers/classification_tree.h"

// How the enabled records fall through a grown tree: per node, how many
// reach it and how many of each class. Counts are of records, unweighted;
// a record whose class code is CLASS_SUM_COUNT or more is counted in
// `records` alone.
struct NodeCounts {
  int records = 0;
  int classes[CLASS_SUM_COUNT] = {};
};
using TreeNodeCounts = std::array<NodeCounts, MAX_DATA_TREE>;

TreeNodeCounts CountRecordsAtNodes(const TreeTable& tree, const SurveyRecord* records,
                                   int recordCount);

// Whether node t is in use: the root of a grown tree, or a child a split
// search wrote (children come in pairs).
bool NodeInUse(const TreeTable& tree, int t);
// Whether node t is in use and has children, which a walk goes on to.
bool NodeHasChildren(const TreeTable& tree, int t);
// Whether the tree was grown at all: its root has children.
inline bool TreeGrown(const TreeTable& tree) { return NodeHasChildren(tree, 0); }

// The nodes a walk of the record passes, from the root to its leaf.
std::vector<int> WalkPath(const TreeTable& tree, const SurveyRecord& record);
