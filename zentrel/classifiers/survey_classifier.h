// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classifier_parameters.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// What every survey classifier works on: the records and codebook of the
// Data dialog, and the fixed tables and node counter that the tree and
// boosting share (boosting grows its trees in the single tree's table and
// both add to one counter, which their reports show).
struct ClassifierWorkspace {
  // The records, the enabled ones being the training set. Not owned.
  const SurveyRecord* records = nullptr;
  int recordCount = 0;
  const AnswerLists* answerLists = nullptr;
  ClassifierTables* tables = nullptr;
  int totalTreeNodes = 0;
  // The bar of Classify's one-neighbour scan and of the tree's growth.
  ProgressBar* progress = nullptr;
  BoostingFeedback* feedback = nullptr;
  // The parameters of the row whose classifier is being made, null for
  // none; a classifier that has parameters keeps this pointer and reads the
  // values each time it trains.
  const ClassifierParameters* parameters = nullptr;
};

// The enabled records with the workspace's weights, as tree growth reads them.
inline TreeTrainingSet TrainingSetOf(const ClassifierWorkspace& workspace) {
  TreeTrainingSet set;
  set.records = workspace.records;
  set.recordCount = workspace.recordCount;
  set.recordWeights = workspace.tables->recordWeights.data();
  set.answerLists = workspace.answerLists;
  return set;
}

// Fast, or the literal algorithms that the fast ones must match.
enum class ClassifierVersion { Fast, Literal };

// What a trained classifier learned, for views to read. The trees point
// into the workspace's tables and stay valid until the next training.
struct TrainedModel {
  // The single tree (weight 1) or the boosted trees with their vote
  // weights, only those that vote; empty for the one-neighbour classifier
  // and before training.
  std::vector<const TreeTable*> trees;
  std::vector<double> treeWeights;
  // The impurity trees of the rows for tables of any origin: the single
  // tree (vote 1) or the boosted ones with their votes. They point into the
  // classifier and stay valid until its next training.
  std::vector<const ImpurityTree*> impurityTrees;
  std::vector<double> impurityVotes;
  // The record that the last Classify found nearest, -1 for none.
  int neighbour = -1;
};

// What the Classify command shows: the report put on top of the output
// (empty: none) and a records list row to mark (-1: none), marked first.
struct ClassifyOutcome {
  std::string report;
  int markedRow = -1;
};

// The predictions of one error run, made once the run's training set is
// fixed: a classifier may lay its training set out for the whole run.
class ErrorRunPredictor {
 public:
  virtual ~ErrorRunPredictor() = default;
  // The class given the record, -1 for none (a misclassification).
  virtual int Predict(const SurveyRecord& record) = 0;
  // Text the run puts in front of the output before its report, if any.
  virtual std::string TextBeforeReport() const { return ""; }
};

// A classifier of the Data dialog, trained lazily on the enabled records:
// the first request after the training set changed trains it, and later
// ones reuse the model until the training set changes again.
// Keeps its workspace by reference: the workspace must outlive it.
class SurveyClassifier {
 public:
  virtual ~SurveyClassifier() = default;

  // Whether the model is trained for the current training set.
  virtual bool Ready() const = 0;
  // The training set changed: the next request trains again.
  virtual void Forget() = 0;
  // At the start of every Classify and error run, whichever classifier is
  // chosen: a model that is not ready is cleared, a ready one kept.
  virtual void ResetIfStale() = 0;
  // The Classify command for the query.
  virtual ClassifyOutcome Classify(const SurveyRecord& query) = 0;
  // An error run over the records whose enabled byte is `wanted`.
  virtual std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t wanted) = 0;
  virtual TrainedModel Model() const = 0;
};
