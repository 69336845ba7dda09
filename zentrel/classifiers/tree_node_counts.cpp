// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/tree_node_counts.h"

#include "zentrel/classifiers/tree_growth_rules.h"

// Answers questions about a grown tree by looking at which child slots are empty. The root counts
// as used only once it has children, so NodeInUse asks NodeHasChildren about node 0, which reads
// node 1 and does not call back. WalkPath and CountRecordsAtNodes follow the same descent, one for
// a single record and the other for every enabled one.
bool NodeInUse(const TreeTable& tree, int t) {
  if (t < 0 || t >= MAX_DATA_TREE) return false;
  return t == 0 ? TreeGrown(tree) : tree[t].res != EMPTY_NODE;
}

bool NodeHasChildren(const TreeTable& tree, int t) {
  return t >= 0 && ChildrenFitInTable(t) && tree[2 * t + 1].res != EMPTY_NODE &&
         (t == 0 || tree[t].res != EMPTY_NODE);
}

std::vector<int> WalkPath(const TreeTable& tree, const SurveyRecord& record) {
  // The same steps as WalkTree, keeping each node passed.
  std::vector<int> path = {0};
  int t = 0;
  for (;;) {
    // The root has room for children, so the room check can wait until after each move. It must
    // come before the next ChildFor, as node 199 would lead to index 400, one past the table.
    const int child = ChildFor(tree, t, record);
    if (tree[child].res == EMPTY_NODE) return path;
    t = child;
    path.push_back(t);
    if (!ChildrenFitInTable(t)) return path;
  }
}

TreeNodeCounts CountRecordsAtNodes(const TreeTable& tree, const SurveyRecord* records,
                                   int recordCount) {
  TreeNodeCounts counts{};
  for (int r = 0; r < recordCount; ++r) {
    const SurveyRecord& record = records[r];
    if (record.enabled != 1) continue;
    const int cls = record.code[0];
    int t = 0;
    for (;;) {
      NodeCounts& node = counts[t];
      ++node.records;
      // The check keeps a class code beyond the array, such as one for a missing answer, from
      // writing outside it.
      if (cls < CLASS_SUM_COUNT) ++node.classes[cls];
      // The node is counted before this test, so the leaf where a walk ends counts the record too.
      if (!ChildrenFitInTable(t)) break;
      const int child = ChildFor(tree, t, record);
      if (tree[child].res == EMPTY_NODE) break;
      t = child;
    }
  }
  return counts;
}
