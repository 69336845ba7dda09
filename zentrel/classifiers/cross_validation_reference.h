// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "zentrel/classifiers/cross_validation.h"

namespace reference {

// Cross-validation done the plain way, against which CrossValidate is
// held: for the given folds of each repeat, each classifier on a split of
// its own (a fresh copy of the records, fresh tables), one at a time, its
// test error measured by the error runs' ErrorPercent; the figures summed
// up afresh.
std::vector<CrossValidationRow> CrossValidate(const ClassifierTable& table,
                                              const std::vector<SurveyRecord>& records,
                                              const AnswerLists& answerLists,
                                              const std::vector<std::vector<int>>& folds,
                                              int foldCount, ClassifierVersion version);

}  // namespace reference
