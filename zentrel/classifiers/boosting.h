// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "zentrel/classifiers/classification_tree.h"

// Trees in the ensemble, and so the most iterations a training can run.
constexpr int BOOSTING_TREES = 10;
// Training stops at a tree whose weighted error reaches this.
constexpr double BOOSTING_ERROR_BOUND = 0.88;
// Class code returned by a vote when the class question has no answers.
constexpr uint8_t NO_CLASS_VOTE = 88;  // 'X'

struct BoostingStore {
  TreeTable boostedTrees[BOOSTING_TREES];
  // Vote weight of each tree; the vote stops at the first that is not above 0.
  double classifierWeights[BOOSTING_TREES];
  // The single tree, kept aside while training uses the working table.
  TreeTable savedTree;
};

// What training shows while it runs; the Data dialog puts it on its controls.
class BoostingFeedback {
 public:
  virtual ~BoostingFeedback() = default;
  // Progress bar: step 1, range 0 .. 10, position 0.
  virtual void TrainingStarted() = 0;
  // Counter text c, controls refreshed from the members, then one step.
  virtual void IterationStarting(int c) = 0;
  // The abort message for iteration c with its weighted error.
  virtual void TrainingAborted(int c, double error) = 0;
  // True once the user asked the run to stop: training ends before the next
  // tree, and the caller throws the store away.
  virtual bool StopRequested() { return false; }
  // Within iteration c, `levelsGrown` of the tree's TREE_LEVELS levels are
  // grown. False ends training at once, and the caller throws the store
  // away; shows nothing where the iterations are all that is shown.
  virtual bool TreeLevelGrown(int /*c*/, int /*levelsGrown*/) { return true; }
};

// Marks every node of the ten trees empty (res 33, error -1.0).
void ResetBoostedTrees(BoostingStore& store);

// Trains the ensemble on the enabled records, growing each tree in
// `classificationTree` (whose contents are put back afterwards) with the
// weights in trainingSet.recordWeights, which `weights` must point at and
// training rewrites. Returns the vote for record q.
uint8_t TrainBoosting(const SurveyRecord& q, BoostingStore& store, TreeTable& classificationTree,
                      double* weights, const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                      BoostingFeedback& feedback);

// The weighted vote of the stored trees for record r.
uint8_t VoteBoosting(const BoostingStore& store, const SurveyRecord& r,
                     const AnswerLists& answerLists);
