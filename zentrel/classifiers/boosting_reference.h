// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/boosting.h"

// Training as first written: each iteration grows its tree with the literal
// search of classification_tree_reference.h and walks every record twice,
// once for the weighted error and once for the reweighting. It stays as
// the yardstick that the fast training in boosting.cpp must match.
namespace reference {

// Same contract as ::TrainBoosting.
uint8_t TrainBoosting(const SurveyRecord& q, BoostingStore& store, TreeTable& classificationTree,
                      double* weights, const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                      BoostingFeedback& feedback);

}  // namespace reference
