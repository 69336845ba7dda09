// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "zentrel/classifiers/impurity_tree.h"

// The impurity tree as first written: every node sums its records' weights
// by code, question after question, in passes of their own. It stays as the
// yardstick that the growth in impurity_tree.cpp must match bit for bit.
namespace reference {

// Same contract as ::GrowImpurityTree.
ImpurityTree GrowImpurityTree(const SurveyRecord* records, const std::vector<int>& rows,
                              const std::vector<double>& weights, const ImpurityTreeLimits& limits);

}  // namespace reference
