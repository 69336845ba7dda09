// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/classifier_parameters.h"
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
  // Its settings with their values; the classifier reads them when it trains.
  ClassifierParameters parameters = {};
  // Rows beyond the workbench's own: listed only where a session asks for
  // them, so that a session naming none of them sees the table it always did.
  bool onRequest = false;
  // What choosing it does, as the batch tool's help says it: one sentence
  // that the help wraps to its width.
  const char* helpText = "";
};

using ClassifierTable = std::vector<ClassifierRow>;

// The classifiers in radio button order: one-neighbour, tree, boosting;
// then the majority class, which has no radio button.
const ClassifierTable& SurveyClassifiers();

// Every row: those of SurveyClassifiers() in the same places, then the rows
// on request (k nearest neighbours, the impurity tree, multi-class boosting).
const ClassifierTable& AllSurveyClassifiers();

// The classifier of the row, given the row's parameters through the
// workspace (which keeps only the last row's: each classifier reads its own
// while it is made).
std::unique_ptr<SurveyClassifier> MakeClassifier(const ClassifierRow& row,
                                                 ClassifierVersion version,
                                                 ClassifierWorkspace& workspace);

// The row's name with its parameter values, "k nearest neighbours (k=7)";
// the name alone for a row without parameters.
std::string TitleOf(const ClassifierRow& row);

// One of the row's report formats with the name at its head made the title.
std::string FormatWithTitle(const ClassifierRow& row, const char* format);

// The factory of `version` in the row.
ClassifierRow::Factory FactoryOf(const ClassifierRow& row, ClassifierVersion version);
