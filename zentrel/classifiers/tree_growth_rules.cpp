// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/tree_growth_rules.h"

#include <algorithm>

// Works on a binary tree stored by index, where a node's place alone gives its parent and
// children. ReachesNode goes down from the root as a record would, while BoundsAt climbs from a
// node and narrows the code ranges by each ancestor's split. MajorityLabel names a side's class
// from its weight sums, and WriteSplit stores a search's result and tells the caller where to go
// on.
bool ReachesNode(const TreeTable& tree, int u, const SurveyRecord& record) {
  int t = 0;
  while (t <= u) {
    if (t == u) return true;
    const int child = ChildFor(tree, t, record);
    // An empty child means the record's walk ends at t, above u.
    if (tree[child].res == EMPTY_NODE) return false;
    t = child;
  }
  return false;
}

CodeBounds BoundsAt(const TreeTable& tree, int u, const AnswerLists& answerLists) {
  CodeBounds bounds;
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    bounds.lo[v] = 0;
    // Codes are bytes, so answers past the 256th can never be tested.
    bounds.hi[v] = static_cast<int>(std::min<size_t>(answerLists[v].size(), 256));
  }
  for (int t = u; t != 0;) {
    const bool isLeftChild = t % 2 == 1;
    // Undoes the child formulas: nodes 5 and 6 both lead back to 2, by (5 - 1) / 2 and 6 / 2 - 1.
    const int p = isLeftChild ? (t - 1) / 2 : t / 2 - 1;
    const TreeNode& parent = tree[p];
    if (parent.splitVar >= 1 && parent.splitVar < ATTRIBUTE_COUNT) {
      int& bound = isLeftChild ? bounds.hi[parent.splitVar] : bounds.lo[parent.splitVar];
      // A split at 5 leaves codes below 5 to the left child and 5 upwards to the right. Min and
      // max keep the tighter bound when several ancestors test the same question.
      bound = isLeftChild ? std::min<int>(bound, parent.splitPoint)
                          : std::max<int>(bound, parent.splitPoint);
    }
    t = p;
  }
  return bounds;
}

uint8_t MajorityLabel(const double (&sums)[CLASS_SUM_COUNT], int classCount) {
  if (classCount == 0) return NO_CLASS_ANSWERS;
  int best = 0;
  for (int c = 1; c < classCount; ++c) {
    if (sums[c] >= sums[best]) best = c;
  }
  return static_cast<uint8_t>(best);
}

// Node u must have room for its children, so u is at most 198, whose right child is 398. The
// counter rises by 2 even when no split was accepted.
ChildrenToGrow WriteSplit(TreeTable& tree, int u, const SplitCandidate& best, int& totalTreeNodes) {
  totalTreeNodes += 2;
  TreeNode& left = tree[2 * u + 1];
  TreeNode& right = tree[2 * u + 2];
  left.res = best.leftLabel;
  right.res = best.rightLabel;
  left.error = best.error;
  right.error = best.error;
  if (!best.accepted) return {};
  tree[u].splitVar = static_cast<uint8_t>(best.splitVar);
  tree[u].splitPoint = static_cast<uint8_t>(best.splitPoint);
  if (best.error <= 0.0) return {};
  // A side whose error is exactly 0.25 stays a leaf.
  return {best.leftError > 0.25, best.rightError > 0.25};
}
