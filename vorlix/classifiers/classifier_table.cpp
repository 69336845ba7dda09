// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_classifier.h"

// Each classifier's own file gives its row.
PlaneClassifierRow NearestNeighbourRow();
PlaneClassifierRow TreeRow();
PlaneClassifierRow BoostingRow();

// Built on the first call and then kept, so row pointers found in it stay good between calls.
const PlaneClassifierTable& StandardClassifiers() {
  static const PlaneClassifierTable table = {NearestNeighbourRow(), TreeRow(), BoostingRow()};
  return table;
}

const PlaneClassifierRow* FindClassifier(const PlaneClassifierTable& table,
                                         const std::string& word) {
  for (const PlaneClassifierRow& row : table) {
    // Points into the caller's table, so the result must not outlive it.
    if (word == row.batchWord) return &row;
  }
  return nullptr;
}
