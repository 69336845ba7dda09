// SPDX-License-Identifier: BSD-3-Clause
// A single tree grown by the Gini impurity of the enabled records, all of
// weight 1, to the depth and leaf size of its parameters; it predicts
// every class code the records hold.
#include <memory>
#include <vector>

#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/record_model_classifier.h"

namespace {

class ImpurityTreeClassifier final : public RecordModelClassifier {
 public:
  explicit ImpurityTreeClassifier(ClassifierWorkspace& workspace)
      : RecordModelClassifier(workspace, "Impurity tree") {}

 private:
  void Train() override {
    std::vector<int> rows;
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) rows.push_back(r);
    }
    const std::vector<double> weights(rows.size(), 1.0);
    tree = GrowImpurityTree(workspace.records, rows, weights,
                            {Parameter("depth", 8), Parameter("leaf", 2)});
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

  ImpurityTree tree;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeImpurityTreeClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<ImpurityTreeClassifier>(workspace);
}
