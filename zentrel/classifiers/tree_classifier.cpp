// SPDX-License-Identifier: BSD-3-Clause
// The single classification tree: grown with every weight 1.0 at the first
// request after the training set changed.
#include <algorithm>
#include <memory>
#include <vector>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/classification_tree_reference.h"
#include "zentrel/classifiers/node_dump.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifier.h"

namespace {

using GrowFunction = void (*)(TreeTable& tree, int u, const TreeTrainingSet& trainingSet,
                              int& totalTreeNodes);

class TreeClassifier final : public SurveyClassifier {
 public:
  TreeClassifier(ClassifierWorkspace& workspace, GrowFunction grow)
      : workspace(workspace), grow(grow) {}

  bool Ready() const override { return treeReady != 0; }
  void Forget() override { treeReady = 0; }
  void ResetIfStale() override {
    if (treeReady == 0) ResetTree(Tree(), workspace.totalTreeNodes);
  }

  ClassifyOutcome Classify(const SurveyRecord& query) override {
    if (treeReady == 0) {
      // The bar is set up but not stepped while the tree grows.
      workspace.progress->SetStep(1);
      workspace.progress->SetRange(0, MAX_DATA_TREE);
      workspace.progress->SetPos(0);
      Grow();
      WriteNodeDump(Tree());
    }
    const int leaf = WalkTree(Tree(), query);
    return {TreeReport(Tree()[leaf].res, workspace.recordCount, workspace.totalTreeNodes, leaf)};
  }

  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t) override {
    return std::make_unique<Run>(*this);
  }

  TrainedModel Model() const override {
    TrainedModel model;
    if (treeReady != 0) {
      model.trees.push_back(&workspace.tables->classificationTree);
      model.treeWeights.push_back(1.0);
    }
    return model;
  }

 private:
  // An error run grows the tree at its first record if need be (no node
  // dump then) and keeps the markers of the leaves that give no class.
  class Run final : public ErrorRunPredictor {
   public:
    explicit Run(TreeClassifier& classifier) : classifier(classifier) {}
    int Predict(const SurveyRecord& record) override {
      if (classifier.treeReady == 0) classifier.Grow();
      const TreeTable& tree = classifier.Tree();
      const uint8_t res = tree[WalkTree(tree, record)].res;
      if (res == EMPTY_NODE || res == NO_CLASS_ANSWERS || res == NO_SPLIT_ACCEPTED) {
        markers.push_back(res);
      }
      return res;
    }
    // Each marker is put in front of the output as met, so the last one
    // met ends up first; they are put there together, as prepending them
    // one by one takes time quadratic in their number.
    std::string TextBeforeReport() const override {
      return markers.empty() ? "" : PrependedTreeMarkerTexts(markers);
    }

   private:
    TreeClassifier& classifier;
    std::vector<uint8_t> markers;
  };

  TreeTable& Tree() const { return workspace.tables->classificationTree; }

  // Tells the progress how many levels are grown; a growth stopped there
  // leaves the tree not ready.
  class LevelWatch final : public TreeGrowthWatch {
   public:
    explicit LevelWatch(ProgressBar& progress) : progress(progress) {}
    bool LevelGrown(int levelsGrown) override {
      stopped = !progress.TrainingGoesOn(levelsGrown, TREE_LEVELS);
      return !stopped;
    }
    bool stopped = false;

   private:
    ProgressBar& progress;
  };

  void Grow() {
    std::fill_n(workspace.tables->recordWeights.begin(), workspace.recordCount, 1.0);
    TreeTrainingSet set = TrainingSetOf(workspace);
    if (workspace.progress == nullptr) {
      grow(Tree(), 0, set, workspace.totalTreeNodes);
      treeReady = 1;
      return;
    }
    LevelWatch watch(*workspace.progress);
    set.watch = &watch;
    grow(Tree(), 0, set, workspace.totalTreeNodes);
    treeReady = watch.stopped ? 0 : 1;
  }

  ClassifierWorkspace& workspace;
  const GrowFunction grow;
  uint8_t treeReady = 0;
};

}  // namespace

std::unique_ptr<SurveyClassifier> MakeTreeClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<TreeClassifier>(workspace, GrowTree);
}

std::unique_ptr<SurveyClassifier> MakeLiteralTreeClassifier(ClassifierWorkspace& workspace) {
  return std::make_unique<TreeClassifier>(workspace, reference::GrowTree);
}
