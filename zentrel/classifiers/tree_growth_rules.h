// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "zentrel/classifiers/classification_tree.h"

// The rules of a split search that the fast growth and the literal one in
// classification_tree_reference.cpp share, so that both read them alike.

// Whether node u has room for its children in the table.
inline bool ChildrenFitInTable(int u) { return 2 * u + 2 < MAX_DATA_TREE; }

// The child of node t that a record selects: right when its code of the
// tested question is at least the split point.
inline int ChildFor(const TreeTable& tree, int t, const SurveyRecord& record) {
  const TreeNode& node = tree[t];
  return record.code[node.splitVar] >= node.splitPoint ? 2 * t + 2 : 2 * t + 1;
}

// Whether the record passes every test on the path from the root to node u.
bool ReachesNode(const TreeTable& tree, int u, const SurveyRecord& record);

// Code bounds of the records that can reach a node, from the splits of its
// ancestors: codes of question v lie in lo[v] .. hi[v]-1.
struct CodeBounds {
  int lo[ATTRIBUTE_COUNT];
  int hi[ATTRIBUTE_COUNT];
};

CodeBounds BoundsAt(const TreeTable& tree, int u, const AnswerLists& answerLists);

// The class with the largest weight sum; the larger code wins a tie, so a
// side with no weight at all gets the last class.
uint8_t MajorityLabel(const double (&sums)[CLASS_SUM_COUNT], int classCount);

// The best split of a search so far; as it stands before any candidate, it
// writes two unsplit children with the no-split marker and error 1.0.
struct SplitCandidate {
  double error = 1.0;
  double leftError = 0.0;
  double rightError = 0.0;
  int splitVar = 0;
  int splitPoint = -1;
  uint8_t leftLabel = NO_SPLIT_ACCEPTED;
  uint8_t rightLabel = NO_SPLIT_ACCEPTED;
  bool accepted = false;
};

// Writes the outcome of node u's search: both children with their labels
// and the split error, 2 more nodes counted, and the split itself when one
// was accepted. Returns which children are to be grown further.
struct ChildrenToGrow {
  bool left = false;
  bool right = false;
};
ChildrenToGrow WriteSplit(TreeTable& tree, int u, const SplitCandidate& best, int& totalTreeNodes);
