// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/dialog_tree_drawing.h"

#include "shared/c_format.h"

// Turns the dialog's chosen classifier into tree drawings from the model it holds at that moment;
// nothing here starts any training. The chosen row gives the title, its classifier gives the
// model, and the dialog gives the codebook, records and query; where there is no tree to draw, a
// note tells why. The input points at the dialog's own answer lists, question texts and query, so
// it must not outlive them, and its query is null until the dialog has one.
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
  // A kind outside the table gives null, which the callers below take as no classifier chosen.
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
  // Record 0 can be the nearest one, so a negative number alone means that there is none.
  if (neighbour >= 0) {
    return CFormat("no tree to show; the last Classify found record %d nearest", neighbour);
  }
  return "no tree to show";
}

// The row's name with its parameter values, as its reports title it.
std::string NameOf(const ClassifierRow* row) { return row == nullptr ? "" : TitleOf(*row); }

TrainedModel ChosenModel(const CDataDlg& dialog) {
  return ChosenRow(dialog) == nullptr ? TrainedModel{}
                                      : dialog.Classifier(dialog.ClassifierKind()).Model();
}

}  // namespace

int DialogTreeCount(const CDataDlg& dialog) { return ModelTreeCount(ChosenModel(dialog)); }

TreeDrawing DrawDialogModel(const CDataDlg& dialog) {
  return DrawModel(ChosenModel(dialog), NameOf(ChosenRow(dialog)), DialogTreeInput(dialog),
                   NoTreeNote(dialog));
}

TreeDrawing DrawDialogTree(const CDataDlg& dialog, int tree, const TreeFolding& folding) {
  const std::string name = NameOf(ChosenRow(dialog));
  const TrainedModel model = ChosenModel(dialog);
  // Trees count from 0: of three, 0 to 2 pass. Any other index draws an empty model with the note.
  if (tree < 0 || tree >= ModelTreeCount(model)) {
    return DrawModel(TrainedModel{}, name, DialogTreeInput(dialog), NoTreeNote(dialog));
  }
  TreeDrawingInput input = DialogTreeInput(dialog);
  input.depthShown = folding.depthShown;
  input.folded = folding.folded;
  return DrawModelTree(model, tree, input, TreeTitle(name, model, tree));
}
