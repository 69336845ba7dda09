// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

#include "vorlix/classifiers/plane_impurity_tree.h"

// The impurity tree grown as it is defined: each node sorts its points along
// each axis and weighs every cut with the Gini sums over all 256 types. The
// fast grower must give the same trees, bit for bit.
namespace reference {

PlaneImpurityTree GrowPlaneImpurityTree(const std::vector<PlanePoint>& points,
                                        const std::vector<double>& weights, int depth,
                                        int leaf);

}  // namespace reference
