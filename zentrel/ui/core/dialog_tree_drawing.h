// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/tree_drawing.h"

// What a drawing of the dialog's trees reads: its codebook, its records and
// the last Classify's query.
TreeDrawingInput DialogTreeInput(const CDataDlg& dialog);

// The trees of the chosen classifier, as `zentrel-batch tree-picture`
// writes them: all of them, one below the other.
TreeDrawing DrawDialogModel(const CDataDlg& dialog);

// How much of a tree the tree view draws (TreeDrawingInput's fields).
struct TreeFolding {
  int depthShown = 0;
  std::vector<int> folded;
};

// How many trees the chosen classifier's model holds.
int DialogTreeCount(const CDataDlg& dialog);

// Tree `tree` of the chosen classifier alone, as the tree view shows it.
TreeDrawing DrawDialogTree(const CDataDlg& dialog, int tree, const TreeFolding& folding = {});
