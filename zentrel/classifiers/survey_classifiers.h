// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <memory>
#include <vector>

#include "zentrel/classifiers/survey_classifier.h"

// One row per classifier of the Data dialog: what the dialog, the batch
// tool, the tests and the benchmarks need of it. The row's position is its
// `classifierKind`.
struct ClassifierRow {
  using Factory = std::unique_ptr<SurveyClassifier> (*)(ClassifierWorkspace& workspace);

  // Id of the Data dialog's radio button that chooses it; 0 for none.
  int radioButtonId;
  // Its name where the tools list classifiers side by side.
  const char* name;
  // The batch tool's command that chooses it.
  const char* batchWord;
  // Formats of the error reports, filled with the percent and the
  // separator line.
  const char* testErrorFormat;
  const char* trainingErrorFormat;
  // The fast classifier the programs run, and the literal one it must match.
  Factory fast;
  Factory literal;
  // The class codes it can predict are 0 .. predictableCodes-1; any other
  // prediction is a marker, no class.
  int predictableCodes = 256;
};

using ClassifierTable = std::vector<ClassifierRow>;

// The classifiers in radio button order: one-neighbour, tree, boosting;
// then the majority class, which has no radio button.
const ClassifierTable& SurveyClassifiers();

// The factory of `version` in the row.
ClassifierRow::Factory FactoryOf(const ClassifierRow& row, ClassifierVersion version);
