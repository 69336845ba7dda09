// SPDX-License-Identifier: BSD-3-Clause
// Boosting of ten trees: trained at the first request after the training
// set changed, by the record that asked, and then asked by vote.
#include <memory>

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/boosting_reference.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifier.h"

namespace {

using TrainFunction = uint8_t (*)(const SurveyRecord& q, BoostingStore& store,
                                  TreeTable& classificationTree, double* weights,
                                  const TreeTrainingSet& trainingSet, int& totalTreeNodes,
                                  BoostingFeedback& feedback);

class BoostingClassifier final : public SurveyClassifier {
 public:
  BoostingClassifier(ClassifierWorkspace& workspace, TrainFunction train)
      : workspace(workspace), train(train) {}

  bool Ready() const override { return boostingReady != 0; }
  void Forget() override { boostingReady = 0; }
  void ResetIfStale() override {
    if (boostingReady == 0) ResetBoostedTrees(workspace.tables->boosting);
  }

  ClassifyOutcome Classify(const SurveyRecord& query) override {
    const uint8_t res = Predict(query);
    return {BoostingReport(res, workspace.recordCount, workspace.totalTreeNodes)};
  }

  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t) override {
    return std::make_unique<Run>(*this);
  }

  TrainedModel Model() const override {
    TrainedModel model;
    if (boostingReady == 0) return model;
    const BoostingStore& store = workspace.tables->boosting;
    // The vote stops at the first tree whose weight is not above 0.
    for (int c = 0; c < BOOSTING_TREES && store.classifierWeights[c] > 0; ++c) {
      model.trees.push_back(&store.boostedTrees[c]);
      model.treeWeights.push_back(store.classifierWeights[c]);
    }
    return model;
  }

 private:
  class Run final : public ErrorRunPredictor {
   public:
    explicit Run(BoostingClassifier& classifier) : classifier(classifier) {}
    int Predict(const SurveyRecord& record) override { return classifier.Predict(record); }

   private:
    BoostingClassifier& classifier;
  };

  uint8_t Predict(const SurveyRecord& record) {
    ClassifierTables& tables = *workspace.tables;
    if (boostingReady != 0) {
      return VoteBoosting(tables.boosting, record, *workspace.answerLists);
    }
    // Training ends by classifying the record that asked for it.
    const uint8_t res =
        train(record, tables.boosting, tables.classificationTree, tables.recordWeights.data(),
              TrainingSetOf(workspace), workspace.totalTreeNodes, *workspace.feedback);
    // A stopped training leaves a store that the next use resets.
    if (!workspace.feedback->StopRequested()) boostingReady = 1;
    return res;
  }

  ClassifierWorkspace& workspace;
  const TrainFunction train;
  uint8_t boostingReady = 0;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeBoostingClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<BoostingClassifier>(workspace, TrainBoosting);
}

std::unique_ptr<SurveyClassifier> MakeLiteralBoostingClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<BoostingClassifier>(workspace, reference::TrainBoosting);
}
