// SPDX-License-Identifier: BSD-3-Clause
// Boosting of impurity trees for any number of classes, its rounds and the
// depth of each round's tree as parameters (multi_class_boosting.h); the
// plain version trains as first written (multi_class_boosting_reference.h).
#include <memory>
#include <vector>

#include "zentrel/classifiers/multi_class_boosting.h"
#include "zentrel/classifiers/multi_class_boosting_reference.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

// Fits the boosting to the interface of the record model classifiers. Train collects the positions
// of the enabled records and passes them with the two parameters to the fast or the plain
// training, as the flag set by the factories says. The result replaces the boosting member, which
// Predict and Model then read.
class MultiClassBoostingClassifier final : public RecordModelClassifier {
 public:
  MultiClassBoostingClassifier(ClassifierWorkspace& workspace, bool plain)
      : RecordModelClassifier(workspace, "Multi-class boosting"), plain(plain) {}

 private:
  void Train() override {
    std::vector<int> rows;
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) rows.push_back(r);
    }
    const MultiClassBoostingLimits limits{Parameter("rounds", 50), Parameter("depth", 2)};
    boosting = plain ? reference::TrainMultiClassBoosting(workspace.records, rows, limits)
                     : TrainMultiClassBoosting(workspace.records, rows, limits);
  }

  int Predict(const SurveyRecord& record) const override { return boosting.Predict(record); }

  TrainedModel Model() const override {
    TrainedModel model;
    // Before training there is nothing to show, so the model stays empty.
    if (!Ready()) return model;
    for (size_t t = 0; t < boosting.trees.size(); ++t) {
      // Points into the boosting member, so the pointers hold only until the next training
      // replaces it or the classifier is destroyed. Tree and vote share a position in the two
      // lists. If no round voted, both stay empty although Predict still answers with the
      // fallback.
      model.impurityTrees.push_back(&boosting.trees[t]);
      model.impurityVotes.push_back(boosting.votes[t]);
    }
    return model;
  }

  const bool plain;
  MultiClassBoosting boosting;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeMultiClassBoostingClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<MultiClassBoostingClassifier>(workspace, false);
}

std::unique_ptr<SurveyClassifier> MakePlainMultiClassBoostingClassifier(
    ClassifierWorkspace& workspace) {
  return std::make_unique<MultiClassBoostingClassifier>(workspace, true);
}
