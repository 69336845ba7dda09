// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_classifier.h"

// Each classifier's own file gives its row.
PlaneClassifierRow NearestNeighbourRow();
PlaneClassifierRow TreeRow();
PlaneClassifierRow BoostingRow();
PlaneClassifierRow PlaneNeighboursRow();
PlaneClassifierRow PlaneImpurityTreeRow();
PlaneClassifierRow PlaneMultiClassBoostingRow();

// Built on the first call and kept until the program ends, so the reference, and row pointers
// taken from it, stay good.
const PlaneClassifierTable& StandardClassifiers() {
  static const PlaneClassifierTable table = {NearestNeighbourRow(), TreeRow(), BoostingRow()};
  return table;
}

const PlaneClassifierTable& AllPlaneClassifiers() {
  static const PlaneClassifierTable table = [] {
    // Works on a copy, so the standard table keeps its three rows and they come first here, in the
    // same order.
    PlaneClassifierTable all = StandardClassifiers();
    all.push_back(PlaneNeighboursRow());
    all.push_back(PlaneImpurityTreeRow());
    all.push_back(PlaneMultiClassBoostingRow());
    return all;
  }();
  return table;
}

std::unique_ptr<PlaneClassifier> MakePlaneClassifier(const PlaneClassifierRow& row) {
  std::unique_ptr<PlaneClassifier> classifier = row.makeFast();
  std::vector<int> values;
  // The values go over by position: SetParameters gets them in the row's own order, and an empty
  // list when the row has none.
  for (const PlaneParameter& parameter : row.parameters) values.push_back(parameter.value);
  classifier->SetParameters(values);
  return classifier;
}

// The first row with the word wins. The pointer leads into the caller's table and is null for an
// unknown word, which the caller must check.
const PlaneClassifierRow* FindClassifier(const PlaneClassifierTable& table,
                                         const std::string& word) {
  for (const PlaneClassifierRow& row : table) {
    if (word == row.batchWord) return &row;
  }
  return nullptr;
}
