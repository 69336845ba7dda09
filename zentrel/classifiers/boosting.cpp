// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/boosting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shared/share_pool.h"
#include "zentrel/classifiers/boosting_rules.h"

// Training gives what the literal training of boosting_reference.cpp gives,
// with the fast growth and no walk at all: the weighted error and the
// reweighting both need only whether the new tree misclassifies a record,
// which is whether the label of the leaf its walk ends at is another class
// than its own, and growth, which sent every record down to its leaf, gives
// those labels. The copy of the records that growth makes for the first tree
// serves every later one, whose weights alone are new. The sums run over the
// records in table order as before, and
// e^weight, which the literal code takes anew for every misclassified
// record, is one value.

namespace {

// Fewer records than this are reweighted on one thread.
constexpr int PARALLEL_REWEIGHTING = 65536;
constexpr int MAX_THREADS = 8;

}  // namespace

void ResetBoostedTrees(BoostingStore& store) {
  for (TreeTable& tree : store.boostedTrees) {
    for (TreeNode& node : tree) {
      node.res = EMPTY_NODE;
      node.error = -1.0;
    }
  }
}

namespace {

// Tells the feedback how far the tree of iteration c has grown.
class IterationWatch final : public TreeGrowthWatch {
 public:
  explicit IterationWatch(BoostingFeedback& feedback) : feedback(feedback) {}
  bool LevelGrown(int levelsGrown) override {
    stopped = !feedback.TreeLevelGrown(c, levelsGrown);
    return !stopped;
  }
  int c = 0;
  bool stopped = false;

 private:
  BoostingFeedback& feedback;
};

}  // namespace

uint8_t TrainBoosting(const SurveyRecord& q, BoostingStore& store, TreeTable& classificationTree,
                      double* weights, const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                      BoostingFeedback& feedback) {
  store.savedTree = classificationTree;
  double errorsArray[BOOSTING_TREES] = {};
  for (double& weight : store.classifierWeights) weight = 0.0;
  feedback.TrainingStarted();

  // The class of each enabled record; entry p of `weights` belongs to the
  // p-th of them.
  std::vector<uint8_t> classes;
  for (int i = 0; i < trainingSet.recordCount; ++i) {
    if (trainingSet.records[i].enabled != 0) classes.push_back(trainingSet.records[i].code[0]);
  }
  const int n = static_cast<int>(classes.size());
  for (int i = 0; i < n; ++i) weights[i] = 1.0 / n;
  TreeGrowthRoom room;
  // Every tree's reweighting runs on the same threads.
  SharePool reweighting(MAX_THREADS);
  IterationWatch watch(feedback);
  TreeTrainingSet watchedSet = trainingSet;
  watchedSet.watch = &watch;

  for (int c = 0; c < BOOSTING_TREES; ++c) {
    feedback.IterationStarting(c);
    if (feedback.StopRequested()) break;
    watch.c = c;
    const uint8_t* leafLabels =
        GrowResetTreeWithLeafLabels(classificationTree, watchedSet, totalTreeNodes, room, c > 0);
    if (watch.stopped) break;
    store.boostedTrees[c] = classificationTree;

    // Share of the total weight misclassified; 0/0, undefined, for no record.
    double total = 0.0;
    for (int p = 0; p < n; ++p) {
      total += weights[p];
      if (leafLabels[p] != classes[p]) errorsArray[c] += weights[p];
    }
    errorsArray[c] /= total;
    const double e = errorsArray[c];
    if (StopsTraining(e)) {
      feedback.TrainingAborted(c, e);
      break;
    }
    store.classifierWeights[c] = TreeWeight(e);
    // Misclassified records grow by e^weight; correct ones keep theirs. The
    // weights are never normalised: the next error divides by their total.
    // Each weight is its own product, so the records are shared out among
    // threads; the sums above are not.
    const double growth = std::exp(store.classifierWeights[c]);
    const int threads = n < PARALLEL_REWEIGHTING ? 1 : std::min(MachineThreads(), MAX_THREADS);
    reweighting.Run(threads, [&](int t) {
      const int last = static_cast<int>(int64_t{n} * (t + 1) / threads);
      for (int p = static_cast<int>(int64_t{n} * t / threads); p < last; ++p) {
        if (leafLabels[p] != classes[p]) weights[p] *= growth;
      }
    });
  }

  const uint8_t result = VoteOfTrees(store, q, *trainingSet.answerLists, NO_CLASS_ANSWERS);
  // The single tree comes back; the node counter keeps the last iteration's.
  classificationTree = store.savedTree;
  return result;
}

uint8_t VoteBoosting(const BoostingStore& store, const SurveyRecord& r,
                     const AnswerLists& answerLists) {
  return VoteOfTrees(store, r, answerLists, NO_CLASS_VOTE);
}
