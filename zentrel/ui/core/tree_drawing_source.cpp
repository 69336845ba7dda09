// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/tree_drawing_source.h"

#include <algorithm>

#include "shared/c_format.h"
#include "zentrel/classifiers/tree_node_counts.h"
#include "zentrel/data/code_labels.h"

namespace {

// Class c as its answer line, or its code where the codebook has none; the
// table's markers by their number.
std::string ClassText(const AnswerLists& answerLists, int c) {
  // The markers are tested before the lookup, so none of them can be taken for an index into the
  // answer lines.
  if (c == EMPTY_NODE || c == NO_CLASS_ANSWERS || c == NO_SPLIT_ACCEPTED) {
    return CFormat("marker %d", c);
  }
  const std::vector<std::string>& classes = answerLists[0];
  // With two answer lines, class 1 gives the second line, while class 2 is past the end and comes
  // out as "2".
  if (c >= 0 && static_cast<size_t>(c) < classes.size()) return classes[c];
  return CFormat("%d", c);
}

}  // namespace

bool HeapTreeSource::Grown() const { return TreeGrown(tree); }

bool HeapTreeSource::Children(int t, int* left, int* right) const {
  // On false, `left` and `right` are left unwritten, so a caller may read them only after true.
  if (!NodeHasChildren(tree, t)) return false;
  *left = 2 * t + 1;
  *right = 2 * t + 2;
  return true;
}

SplitSides HeapTreeSource::Sides(int t, const AnswerLists& answerLists) const {
  return SplitText(tree, t, answerLists);
}

std::string HeapTreeSource::LeafText(int t, const AnswerLists& answerLists) const {
  return ClassText(answerLists, tree[t].res);
}

std::string HeapTreeSource::ClassName(int c, const AnswerLists& answerLists) const {
  return ClassText(answerLists, c);
}

ImpurityTreeSource::ImpurityTreeSource(const ImpurityTree& tree)
    : tree(tree), parents(tree.nodes.size(), -1) {
  for (int t = 0; t < NodeSlots(); ++t) {
    // Splits() has checked that both children lie within the node slots, so the two writes below
    // stay inside `parents`.
    if (!Splits(t)) continue;
    parents[tree.nodes[t].left] = t;
    parents[tree.nodes[t].right] = t;
  }
}

bool ImpurityTreeSource::Children(int t, int* left, int* right) const {
  if (!Splits(t)) return false;
  *left = tree.nodes[t].left;
  *right = tree.nodes[t].right;
  return true;
}

SplitSides ImpurityTreeSource::Sides(int t, const AnswerLists& answerLists) const {
  const ImpurityTreeNode& node = tree.nodes[t];
  const int v = node.question;
  if (!Splits(t) || v < 1 || v >= ATTRIBUTE_COUNT) return {};
  // Only the codes the splits above leave of the question reach the node;
  // a missing answer is code NA_CODE like any other, and may be left
  // behind too.
  int lo = 0;
  // The codes reaching the node are lo up to but not including hi. With six answers, going left at
  // a threshold of 4 and right at one of 2 leaves codes 2 and 3.
  int hi = static_cast<int>(std::min<size_t>(answerLists[v].size(), 256));
  bool missingReaches = true;
  // Climbs from t to the root. It must end, because Splits() accepts only children numbered above
  // their parent, so p falls at each step.
  for (int child = t, p = parents[t]; p >= 0; child = p, p = parents[p]) {
    const ImpurityTreeNode& parent = tree.nodes[p];
    if (parent.question != v) continue;
    const bool left = child == parent.left;
    if (left) {
      hi = std::min(hi, parent.threshold);
    } else {
      lo = std::max(lo, parent.threshold);
    }
    // A missing answer gets here only if, at each split above on the same question, NA_CODE falls
    // on the side this path took.
    missingReaches = missingReaches && (NA_CODE < parent.threshold) == left;
  }
  // Same test as Step(): codes below the threshold go left, so NA_CODE goes right once the
  // threshold is at or below it.
  const MissingSide missing = !missingReaches                ? MissingSide::Unsaid
                              : node.threshold <= NA_CODE ? MissingSide::Right
                                                          : MissingSide::Left;
  return SplitTextWithin(answerLists[v], lo, hi, node.threshold, missing);
}

std::string ImpurityTreeSource::LeafText(int t, const AnswerLists& answerLists) const {
  return CodeLabel(answerLists, 0, tree.nodes[t].prediction);
}

std::string ImpurityTreeSource::ClassName(int c, const AnswerLists& answerLists) const {
  // The cast loses nothing for codes below CountedClasses(), which is 256 here.
  return CodeLabel(answerLists, 0, static_cast<uint8_t>(c));
}
