// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/boosting_rules.h"

#include <cmath>

// The fast and the literal training share this stopping test, weight formula and vote, so both
// judge a tree alike.
bool StopsTraining(double error) {
  return error >= BOOSTING_ERROR_BOUND || error == 0.0 || std::isnan(error);
}

// Call only after StopsTraining has let the error through, since an error of 0 would divide by
// zero here.
double TreeWeight(double error) { return std::log((1 - error) / error * BOOSTING_ODDS_FACTOR); }

uint8_t VoteOfTrees(const BoostingStore& store, const SurveyRecord& r,
                    const AnswerLists& answerLists, uint8_t noClass) {
  double sums[CLASS_SUM_COUNT] = {};
  for (int c = 0; c < BOOSTING_TREES; ++c) {
    // The negated test also ends the vote at a NaN weight.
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
    // Ties go to the higher code: with three classes and no votes, sums of 0, 0, 0 give 2.
    if (sums[c] >= sums[best]) best = c;
  }
  return static_cast<uint8_t>(best);
}

bool Misclassifies(const TreeTable& tree, const SurveyRecord& record) {
  return tree[WalkTree(tree, record)].res != record.code[0];
}

int CountEnabled(const TreeTrainingSet& set) {
  int n = 0;
  for (int i = 0; i < set.recordCount; ++i) n += set.records[i].enabled != 0 ? 1 : 0;
  return n;
}
