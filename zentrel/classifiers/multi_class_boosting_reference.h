// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "zentrel/classifiers/multi_class_boosting.h"

// Boosting as first written, each round's tree grown by the plain growth
// of impurity_tree_reference.h from the records themselves: the yardstick
// that the fast training must match bit for bit.
namespace reference {

// Same contract as ::TrainMultiClassBoosting.
MultiClassBoosting TrainMultiClassBoosting(const SurveyRecord* records,
                                           const std::vector<int>& rows,
                                           const MultiClassBoostingLimits& limits);

}  // namespace reference
