// SPDX-License-Identifier: BSD-3-Clause
// A single tree grown by the Gini impurity of the enabled records, all of
// weight 1, to the depth and leaf size of its parameters; it predicts
// every class code the records hold. The plain version grows it by the
// growth first written (impurity_tree_reference.h), which the fast one
// must match.
#include <memory>
#include <vector>

#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/impurity_tree_reference.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

class ImpurityTreeClassifier final : public RecordModelClassifier {
 public:
  ImpurityTreeClassifier(ClassifierWorkspace& workspace, bool plain)
      : RecordModelClassifier(workspace, "Impurity tree"), plain(plain) {}

 private:
  void Train() override {
    std::vector<int> rows;
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) rows.push_back(r);
    }
    const std::vector<double> weights(rows.size(), 1.0);
    const ImpurityTreeLimits limits{Parameter("depth", 8), Parameter("leaf", 2)};
    tree = plain ? reference::GrowImpurityTree(workspace.records, rows, weights, limits)
                 : GrowImpurityTree(workspace.records, rows, weights, limits);
  }

  int Predict(const SurveyRecord& record) const override { return tree.Predict(record); }

  TrainedModel Model() const override {
    TrainedModel model;
    if (Ready()) {
      model.impurityTrees.push_back(&tree);
      model.impurityVotes.push_back(1.0);
    }
    return model;
  }

  const bool plain;
  ImpurityTree tree;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeImpurityTreeClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<ImpurityTreeClassifier>(workspace, false);
}

std::unique_ptr<SurveyClassifier> MakePlainImpurityTreeClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<ImpurityTreeClassifier>(workspace, true);
}
