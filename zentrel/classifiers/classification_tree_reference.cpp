// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/classification_tree_reference.h"

#include "zentrel/classifiers/tree_growth_rules.h"

namespace reference {
namespace {

// Exhaustive split search for one node, used once by GrowTree and then dropped. Run lists the
// candidates and TryCandidate scores each with two passes over the records, the second needing the
// labels found by the first. It holds references only, so the tree must stay unchanged until Run
// has returned its copy of the best candidate.
class SplitSearch {
 public:
  SplitSearch(const TreeTable& tree, int u, const TreeTrainingSet& set)
      : tree(tree), u(u), set(set), classCount(ClassCount(*set.answerLists)) {}

  // Tries every split point of every question in range and keeps the first
  // candidate with the lowest unweighted error.
  SplitCandidate Run() {
    const CodeBounds bounds = BoundsAt(tree, u, *set.answerLists);
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      // One code left in the range, as with lo 1 and hi 2, cannot be divided.
      if (bounds.hi[v] - bounds.lo[v] < 2) continue;
      for (int k = bounds.lo[v]; k < bounds.hi[v]; ++k) {
        // Passes over this point only: with lo 0, hi 3 and an unused zero, points 1 and 2 are
        // still tried.
        if ((*set.answerLists)[v][k] == ZERO_NOT_USED) continue;
        TryCandidate(v, k);
      }
    }
    return best;
  }

 private:
  void TryCandidate(int v, int k) {
    // Labels come from the weighted class sums of each side.
    double leftSums[CLASS_SUM_COUNT] = {};
    double rightSums[CLASS_SUM_COUNT] = {};
    int position = 0;
    // Adding in table order matters, since the rounding of the sums can decide a near tie and the
    // fast growth is compared bit for bit.
    for (int i = 0; i < set.recordCount; ++i) {
      const SurveyRecord& record = set.records[i];
      if (record.enabled == 0) continue;
      // The position moves on for every enabled record, before the node test, or later records
      // would get the wrong weights.
      const double weight = set.recordWeights[position++];
      if (!ReachesNode(tree, u, record)) continue;
      const uint8_t classCode = record.code[0];
      // Such a record still counts in n below, so it can only raise the error.
      if (classCode >= CLASS_SUM_COUNT) continue;
      (record.code[v] < k ? leftSums : rightSums)[classCode] += weight;
    }
    const uint8_t leftLabel = MajorityLabel(leftSums, classCount);
    const uint8_t rightLabel = MajorityLabel(rightSums, classCount);

    // The split itself is judged by unweighted counts.
    int n = 0, nL = 0, cL = 0, nR = 0, cR = 0;
    for (int i = 0; i < set.recordCount; ++i) {
      const SurveyRecord& record = set.records[i];
      if (record.enabled == 0 || !ReachesNode(tree, u, record)) continue;
      ++n;
      if (record.code[v] < k) {
        ++nL;
        if (record.code[0] == leftLabel) ++cL;
      } else {
        ++nR;
        if (record.code[0] == rightLabel) ++cR;
      }
    }
    // With 3 of 4 right on the left and 2 of 3 on the right, this is 1 - 5/7, about 0.286, while
    // the sides get 0.25 and 1/3.
    const double error = n == 0 ? 0.0 : 1.0 - static_cast<double>(cL + cR) / n;
    // The strict comparison lets the earliest of equal candidates stand; a node no record reaches
    // accepts none.
    if (error < best.error && n != 0) {
      best.error = error;
      best.leftError = nL == 0 ? 0.0 : 1.0 - static_cast<double>(cL) / nL;
      best.rightError = nR == 0 ? 0.0 : 1.0 - static_cast<double>(cR) / nR;
      best.splitVar = v;
      best.splitPoint = k;
      best.leftLabel = leftLabel;
      best.rightLabel = rightLabel;
      best.accepted = true;
    }
  }

  const TreeTable& tree;
  const int u;
  const TreeTrainingSet& set;
  const int classCount;
  SplitCandidate best;
};

}  // namespace

void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes) {
  // Ends the recursion: a node whose children would lie outside the table is not searched.
  if (!ChildrenFitInTable(u)) return;
  const SplitCandidate best = SplitSearch(tree, u, trainingSet).Run();
  const ChildrenToGrow grow = WriteSplit(tree, u, best, totalTreeNodes);
  // The whole left subtree is grown before the right side.
  if (grow.left) reference::GrowTree(tree, 2 * u + 1, trainingSet, totalTreeNodes);
  // The qualifier is needed because the argument types are global, so a plain call would also find
  // ::GrowTree and be ambiguous.
  if (grow.right) reference::GrowTree(tree, 2 * u + 2, trainingSet, totalTreeNodes);
}

}  // namespace reference
