// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/dialog_tree_drawing.h"

#include "shared/c_format.h"

TreeDrawingInput DialogTreeInput(const CDataDlg& dialog) {
  TreeDrawingInput input;
  input.answerLists = &dialog.Answers();
  input.questionTexts = &dialog.QuestionTexts();
  input.records = dialog.Records();
  input.recordCount = dialog.RecordCount();
  input.query = dialog.HasQuery() ? &dialog.QueryRecord() : nullptr;
  input.utf8 = dialog.LabelsInUtf8();
  return input;
}

namespace {

const ClassifierRow* ChosenRow(const CDataDlg& dialog) {
  const int kind = dialog.ClassifierKind();
  if (kind < 0 || static_cast<size_t>(kind) >= dialog.Classifiers().size()) return nullptr;
  return &dialog.Classifiers()[kind];
}

// Why the chosen classifier shows no tree.
std::string NoTreeNote(const CDataDlg& dialog) {
  const ClassifierRow* row = ChosenRow(dialog);
  if (row == nullptr) return "no classifier chosen";
  const SurveyClassifier& classifier = dialog.Classifier(dialog.ClassifierKind());
  if (!classifier.Ready()) return "no tree grown yet";
  // Ready with no tree: one that keeps none, or boosting whose first tree
  // ended the training without a vote.
  const int neighbour = classifier.Model().neighbour;
  if (neighbour >= 0) {
    return CFormat("no tree to show; the last Classify found record %d nearest", neighbour);
  }
  return "no tree to show";
}

}  // namespace

TreeDrawing DrawDialogModel(const CDataDlg& dialog) {
  const ClassifierRow* row = ChosenRow(dialog);
  const TrainedModel model =
      row == nullptr ? TrainedModel{} : dialog.Classifier(dialog.ClassifierKind()).Model();
  return DrawModel(model, row == nullptr ? "" : row->name, DialogTreeInput(dialog),
                   NoTreeNote(dialog));
}

TreeDrawing DrawDialogTree(const CDataDlg& dialog, int tree, const TreeFolding& folding) {
  const ClassifierRow* row = ChosenRow(dialog);
  const TrainedModel model =
      row == nullptr ? TrainedModel{} : dialog.Classifier(dialog.ClassifierKind()).Model();
  if (tree < 0 || static_cast<size_t>(tree) >= model.trees.size()) {
    return DrawModel(TrainedModel{}, row == nullptr ? "" : row->name, DialogTreeInput(dialog),
                     NoTreeNote(dialog));
  }
  TreeDrawingInput input = DialogTreeInput(dialog);
  input.depthShown = folding.depthShown;
  input.folded = folding.folded;
  return DrawTree(*model.trees[tree], input, TreeTitle(row->name, model, tree));
}
