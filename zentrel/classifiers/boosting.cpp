#include "zentrel/classifiers/boosting.h"

#include <cmath>

namespace {

// 0.88 / (1 - 0.88) in double precision, 7.333333333333334: a tree's weight
// is above 0 exactly when its error is below the bound.
const double kOddsFactor = BOOSTING_ERROR_BOUND / (1 - BOOSTING_ERROR_BOUND);

bool Misclassifies(const TreeTable& tree, const SurveyRecord& record) {
  return tree[WalkTree(tree, record)].res != record.code[0];
}

int CountEnabled(const TreeTrainingSet& set) {
  int n = 0;
  for (int i = 0; i < set.recordCount; ++i) n += set.records[i].enabled != 0 ? 1 : 0;
  return n;
}

// Share of the total weight that the tree misclassifies; 0/0, undefined,
// when no record is enabled.
double WeightedError(const TreeTable& tree, const TreeTrainingSet& set, const double* weights) {
  double total = 0.0;
  double wrong = 0.0;
  int position = 0;
  for (int i = 0; i < set.recordCount; ++i) {
    const SurveyRecord& record = set.records[i];
    if (record.enabled == 0) continue;
    const double weight = weights[position++];
    total += weight;
    if (Misclassifies(tree, record)) wrong += weight;
  }
  return wrong / total;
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

bool StopsTraining(double error) {
  return error >= BOOSTING_ERROR_BOUND || error == 0.0 || std::isnan(error);
}

// Class with the largest vote sum, the larger code on a tie; `noClass` when
// the class question has no answers.
uint8_t Vote(const BoostingStore& store, const SurveyRecord& r, const AnswerLists& answerLists,
             uint8_t noClass) {
  double sums[CLASS_SUM_COUNT] = {};
  for (int c = 0; c < BOOSTING_TREES; ++c) {
    if (!(store.classifierWeights[c] > 0)) break;
    const TreeTable& tree = store.boostedTrees[c];
    const uint8_t res = tree[WalkTree(tree, r)].res;
    // Markers and codes beyond the sums have no class to vote for.
    if (res < CLASS_SUM_COUNT) sums[res] += store.classifierWeights[c];
  }
  const int classCount = ClassCount(answerLists);
  if (classCount == 0) return noClass;
  int best = 0;
  for (int c = 1; c < classCount; ++c) {
    if (sums[c] >= sums[best]) best = c;
  }
  return static_cast<uint8_t>(best);
}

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

  const int n = CountEnabled(trainingSet);
  for (int i = 0; i < n; ++i) weights[i] = 1.0 / n;

  for (int c = 0; c < BOOSTING_TREES; ++c) {
    feedback.IterationStarting(c);
    ResetTree(classificationTree, totalTreeNodes);
    GrowTree(classificationTree, 0, trainingSet, totalTreeNodes);
    store.boostedTrees[c] = classificationTree;

    errorsArray[c] = WeightedError(store.boostedTrees[c], trainingSet, weights);
    const double e = errorsArray[c];
    if (StopsTraining(e)) {
      feedback.TrainingAborted(c, e);
      break;
    }
    store.classifierWeights[c] = std::log((1 - e) / e * kOddsFactor);
    Reweight(store.boostedTrees[c], trainingSet, store.classifierWeights[c], weights);
  }

  const uint8_t result = Vote(store, q, *trainingSet.answerLists, NO_CLASS_ANSWERS);
  // The single tree comes back; the node counter keeps the last iteration's.
  classificationTree = store.savedTree;
  return result;
}

uint8_t VoteBoosting(const BoostingStore& store, const SurveyRecord& r,
                     const AnswerLists& answerLists) {
  return Vote(store, r, answerLists, NO_CLASS_VOTE);
}
