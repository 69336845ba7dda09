// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <functional>

#include "vorlix/classifiers/plane_boosting.h"

// Boosting exactly as it is defined, on whole-plane grids and the reference
// grid tree. The fast Boost must give the same outcome, the same classGrid at
// every call of afterIteration and the same number of calls.
namespace reference {

bool Boost(const PointStore& points, ClassGrid& classGrid, BoostingOutcome& outcome,
           const std::function<void()>& afterIteration, BoostedTrees* trees = nullptr);

}  // namespace reference
