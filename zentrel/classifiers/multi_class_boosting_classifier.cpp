// SPDX-License-Identifier: BSD-3-Clause
// Boosting of impurity trees for any number of classes, its rounds and the
// depth of each round's tree as parameters (multi_class_boosting.h).
#include <memory>
#include <vector>

#include "zentrel/classifiers/multi_class_boosting.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

class MultiClassBoostingClassifier final : public RecordModelClassifier {
 public:
  explicit MultiClassBoostingClassifier(ClassifierWorkspace& workspace)
      : RecordModelClassifier(workspace, "Multi-class boosting") {}

 private:
  void Train() override {
    std::vector<int> rows;
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) rows.push_back(r);
    }
    boosting = TrainMultiClassBoosting(workspace.records, rows,
                                       {Parameter("rounds", 50), Parameter("depth", 2)});
  }

  int Predict(const SurveyRecord& record) const override { return boosting.Predict(record); }

  TrainedModel Model() const override {
    TrainedModel model;
    if (!Ready()) return model;
    for (size_t t = 0; t < boosting.trees.size(); ++t) {
      model.impurityTrees.push_back(&boosting.trees[t]);
      model.impurityVotes.push_back(boosting.votes[t]);
    }
    return model;
  }

  MultiClassBoosting boosting;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeMultiClassBoostingClassifier(
    ClassifierWorkspace& workspace) {
  return std::make_unique<MultiClassBoostingClassifier>(workspace);
}
