// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "zentrel/classifiers/boosting.h"

// The rules of training and voting that the fast training and the literal
// one in boosting_reference.cpp share.

// 0.88 / (1 - 0.88) in double precision, 7.333333333333334: a tree's weight
// is above 0 exactly when its error is below the bound.
inline const double BOOSTING_ODDS_FACTOR = BOOSTING_ERROR_BOUND / (1 - BOOSTING_ERROR_BOUND);

// Whether a tree with weighted error e ends training without a vote: at or
// above the bound, perfect, or undefined (no weight at all).
bool StopsTraining(double error);

// The vote weight of a tree with weighted error e.
double TreeWeight(double error);

// Class with the largest vote sum, the larger code on a tie; `noClass` when
// the class question has no answers.
uint8_t VoteOfTrees(const BoostingStore& store, const SurveyRecord& r,
                    const AnswerLists& answerLists, uint8_t noClass);

// Whether the tree's leaf for the record carries another class than its own.
bool Misclassifies(const TreeTable& tree, const SurveyRecord& record);

int CountEnabled(const TreeTrainingSet& set);
