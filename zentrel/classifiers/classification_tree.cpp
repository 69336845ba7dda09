#include "zentrel/classifiers/classification_tree.h"

#include <algorithm>
#include <string>

namespace {

// The smallest node table index whose children would fall outside the table.
bool ChildrenFitInTable(int u) { return 2 * u + 2 < MAX_DATA_TREE; }

// The child of node t that a record selects: right when its code of the
// tested question is at least the split point.
int ChildFor(const TreeTable& tree, int t, const SurveyRecord& record) {
  const TreeNode& node = tree[t];
  return record.code[node.splitVar] >= node.splitPoint ? 2 * t + 2 : 2 * t + 1;
}

// Whether the record passes every test on the path from the root to node u.
bool ReachesNode(const TreeTable& tree, int u, const SurveyRecord& record) {
  int t = 0;
  while (t <= u) {
    if (t == u) return true;
    const int child = ChildFor(tree, t, record);
    if (tree[child].res == EMPTY_NODE) return false;
    t = child;
  }
  return false;
}

// Code bounds of the records that can reach node u, from the splits of its
// ancestors: codes of question v lie in lo[v] .. hi[v]-1.
struct CodeBounds {
  int lo[ATTRIBUTE_COUNT];
  int hi[ATTRIBUTE_COUNT];
};

CodeBounds BoundsAt(const TreeTable& tree, int u, const AnswerLists& answerLists) {
  CodeBounds bounds;
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    bounds.lo[v] = 0;
    // Codes are bytes, so answers past the 256th can never be tested.
    bounds.hi[v] = static_cast<int>(std::min<size_t>(answerLists[v].size(), 256));
  }
  for (int t = u; t != 0;) {
    const bool isLeftChild = t % 2 == 1;
    const int p = isLeftChild ? (t - 1) / 2 : t / 2 - 1;
    const TreeNode& parent = tree[p];
    if (parent.splitVar >= 1 && parent.splitVar < ATTRIBUTE_COUNT) {
      int& bound = isLeftChild ? bounds.hi[parent.splitVar] : bounds.lo[parent.splitVar];
      bound = isLeftChild ? std::min<int>(bound, parent.splitPoint)
                          : std::max<int>(bound, parent.splitPoint);
    }
    t = p;
  }
  return bounds;
}

// The class with the largest weight sum; the larger code wins a tie, so a
// side with no weight at all gets the last class.
uint8_t MajorityLabel(const double (&sums)[CLASS_SUM_COUNT], int classCount) {
  if (classCount == 0) return NO_CLASS_ANSWERS;
  int best = 0;
  for (int c = 1; c < classCount; ++c) {
    if (sums[c] >= sums[best]) best = c;
  }
  return static_cast<uint8_t>(best);
}

struct Candidate {
  double error = 1.0;
  double leftError = 0.0;
  double rightError = 0.0;
  int splitVar = 0;
  int splitPoint = -1;
  uint8_t leftLabel = NO_SPLIT_ACCEPTED;
  uint8_t rightLabel = NO_SPLIT_ACCEPTED;
  bool accepted = false;
};

class SplitSearch {
 public:
  SplitSearch(const TreeTable& tree, int u, const TreeTrainingSet& set)
      : tree(tree), u(u), set(set), classCount(ClassCount(*set.answerLists)) {}

  // Tries every split point of every question in range and keeps the first
  // candidate with the lowest unweighted error.
  Candidate Run() {
    const CodeBounds bounds = BoundsAt(tree, u, *set.answerLists);
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      if (bounds.hi[v] - bounds.lo[v] < 2) continue;
      for (int k = bounds.lo[v]; k < bounds.hi[v]; ++k) {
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
    for (int i = 0; i < set.recordCount; ++i) {
      const SurveyRecord& record = set.records[i];
      if (record.enabled == 0) continue;
      const double weight = set.recordWeights[position++];
      if (!ReachesNode(tree, u, record)) continue;
      const uint8_t classCode = record.code[0];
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
    const double error = n == 0 ? 0.0 : 1.0 - static_cast<double>(cL + cR) / n;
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
  Candidate best;
};

}  // namespace

int ClassCount(const AnswerLists& answerLists) {
  return static_cast<int>(std::min<size_t>(answerLists[0].size(), CLASS_SUM_COUNT));
}

void ResetTree(TreeTable& tree, int& totalTreeNodes) {
  for (TreeNode& node : tree) {
    node.res = EMPTY_NODE;
    node.error = -1.0;
  }
  totalTreeNodes = 0;
}

void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes) {
  if (!ChildrenFitInTable(u)) return;
  const Candidate best = SplitSearch(tree, u, trainingSet).Run();

  totalTreeNodes += 2;
  TreeNode& left = tree[2 * u + 1];
  TreeNode& right = tree[2 * u + 2];
  left.res = best.leftLabel;
  right.res = best.rightLabel;
  left.error = best.error;
  right.error = best.error;
  if (!best.accepted) return;
  tree[u].splitVar = static_cast<uint8_t>(best.splitVar);
  tree[u].splitPoint = static_cast<uint8_t>(best.splitPoint);

  if (best.error <= 0.0) return;
  // The whole left subtree is grown before the right side.
  if (best.leftError > 0.25) GrowTree(tree, 2 * u + 1, trainingSet, totalTreeNodes);
  if (best.rightError > 0.25) GrowTree(tree, 2 * u + 2, trainingSet, totalTreeNodes);
}

int WalkTree(const TreeTable& tree, const SurveyRecord& record) {
  int t = 0;
  for (;;) {
    const int child = ChildFor(tree, t, record);
    if (tree[child].res == EMPTY_NODE) return t;
    t = child;
    if (!ChildrenFitInTable(t)) return t;
  }
}
