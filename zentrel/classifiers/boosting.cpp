// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/boosting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "shared/thread_shares.h"
#include "zentrel/classifiers/boosting_rules.h"

// Training gives what the literal training of boosting_reference.cpp gives,
// with the fast growth and one walk per record and iteration: the weighted
// error and the reweighting both need only whether the new tree
// misclassifies a record, so the walk is made once and remembered. The sums
// run over the records in table order as before, and e^weight, which the
// literal code takes anew for every misclassified record, is one value.

namespace {

// Fewer records than this are walked on one thread.
constexpr int PARALLEL_WALKS = 65536;
constexpr unsigned MAX_THREADS = 8;

}  // namespace

void ResetBoostedTrees(BoostingStore& store) {
  for (TreeTable& tree : store.boostedTrees) {
    for (TreeNode& node : tree) {
      node.res = EMPTY_NODE;
      node.error = -1.0;
    }
  }
}

uint8_t TrainBoosting(const SurveyRecord& q, BoostingStore& store, TreeTable& classificationTree,
                      double* weights, const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                      BoostingFeedback& feedback) {
  store.savedTree = classificationTree;
  double errorsArray[BOOSTING_TREES] = {};
  for (double& weight : store.classifierWeights) weight = 0.0;
  feedback.TrainingStarted();

  // The enabled records; entry p of `weights` belongs to enabled[p].
  std::vector<const SurveyRecord*> enabled;
  for (int i = 0; i < trainingSet.recordCount; ++i) {
    if (trainingSet.records[i].enabled != 0) enabled.push_back(&trainingSet.records[i]);
  }
  const int n = static_cast<int>(enabled.size());
  for (int i = 0; i < n; ++i) weights[i] = 1.0 / n;
  std::vector<uint8_t> wrong(enabled.size());
  TreeGrowthRoom room;

  for (int c = 0; c < BOOSTING_TREES; ++c) {
    feedback.IterationStarting(c);
    if (feedback.StopRequested()) break;
    ResetTree(classificationTree, totalTreeNodes);
    GrowTreeInRoom(classificationTree, 0, trainingSet, totalTreeNodes, room);
    TreeTable& tree = store.boostedTrees[c];
    tree = classificationTree;

    // The walks are shared out among threads; the sums are not.
    const int threads =
        n < PARALLEL_WALKS
            ? 1
            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS));
    RunShares(threads, [&](int t) {
      const int last = static_cast<int>(int64_t{n} * (t + 1) / threads);
      for (int p = static_cast<int>(int64_t{n} * t / threads); p < last; ++p) {
        wrong[p] = Misclassifies(tree, *enabled[p]) ? 1 : 0;
      }
    });
    // Share of the total weight misclassified; 0/0, undefined, for no record.
    double total = 0.0;
    for (int p = 0; p < n; ++p) {
      total += weights[p];
      if (wrong[p] != 0) errorsArray[c] += weights[p];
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
    const double growth = std::exp(store.classifierWeights[c]);
    for (int p = 0; p < n; ++p) {
      if (wrong[p] != 0) weights[p] *= growth;
    }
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
