// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/classification_tree.h"

// The split search as first written: for every candidate split, two passes
// over the whole table with a walk from the root for each enabled record.
// Far too slow for large tables, it stays as the yardstick that the fast
// growth in classification_tree.cpp must match bit for bit.
namespace reference {

// Same contract as ::GrowTree.
void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes);

}  // namespace reference
