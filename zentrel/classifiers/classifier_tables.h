// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/tree_node.h"
#include "zentrel/data/survey_record.h"

// The fixed tables that the survey classifiers work on: one set per process
// (the Data dialog's), zero when created.
struct ClassifierTables {
  TreeTable classificationTree{};
  std::array<double, MAX_RECORDS> recordWeights{};
  BoostingStore boosting{};
};
