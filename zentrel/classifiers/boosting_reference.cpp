// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/boosting_reference.h"

#include <cmath>

#include "zentrel/classifiers/boosting_rules.h"
#include "zentrel/classifiers/classification_tree_reference.h"

namespace reference {
namespace {

// Sums into `error` (0 on entry) the weight that the tree misclassifies,
// then divides it by the total weight, in place, as the training has always
// done: 0/0, undefined, when no record is enabled. Written as a quotient of
// two locals, a compiler may fold that case to a NaN of the other sign, and
// "nan" would be printed where the training prints "-nan".
void WeightedError(const TreeTable& tree, const TreeTrainingSet& set, const double* weights,
                   double& error) {
  double total = 0.0;
  int position = 0;
  for (int i = 0; i < set.recordCount; ++i) {
    const SurveyRecord& record = set.records[i];
    if (record.enabled == 0) continue;
    const double weight = weights[position++];
    total += weight;
    if (Misclassifies(tree, record)) error += weight;
  }
  error /= total;
}

// Misclassified records grow by e^weight; correct ones keep their weight.
// The weights are never normalised: the next error divides by their total.
void Reweight(const TreeTable& tree, const TreeTrainingSet& set, double treeWeight,
              double* weights) {
  int position = 0;
  for (int i = 0; i < set.recordCount; ++i) {
    const SurveyRecord& record = set.records[i];
    if (record.enabled == 0) continue;
    if (Misclassifies(tree, record)) weights[position] *= std::exp(treeWeight);
    ++position;
  }
}

}  // namespace

uint8_t TrainBoosting(const SurveyRecord& q, BoostingStore& store, TreeTable& classificationTree,
                      double* weights, const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                      BoostingFeedback& feedback) {
  store.savedTree = classificationTree;
  double errorsArray[BOOSTING_TREES] = {};
  for (double& weight : store.classifierWeights) weight = 0.0;
  feedback.TrainingStarted();

  const int n = CountEnabled(trainingSet);
  for (int i = 0; i < n; ++i) weights[i] = 1.0 / n;

  for (int c = 0; c < BOOSTING_TREES; ++c) {
    feedback.IterationStarting(c);
    ResetTree(classificationTree, totalTreeNodes);
    reference::GrowTree(classificationTree, 0, trainingSet, totalTreeNodes);
    store.boostedTrees[c] = classificationTree;

    WeightedError(store.boostedTrees[c], trainingSet, weights, errorsArray[c]);
    const double e = errorsArray[c];
    if (StopsTraining(e)) {
      feedback.TrainingAborted(c, e);
      break;
    }
    store.classifierWeights[c] = TreeWeight(e);
    Reweight(store.boostedTrees[c], trainingSet, store.classifierWeights[c], weights);
  }

  const uint8_t result = VoteOfTrees(store, q, *trainingSet.answerLists, NO_CLASS_ANSWERS);
  // The single tree comes back; the node counter keeps the last iteration's.
  classificationTree = store.savedTree;
  return result;
}

}  // namespace reference
