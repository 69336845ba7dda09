// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/data/answer_lists.h"

// What a node's split sends each way, in the survey's own terms: for a
// question whose answers are the bins of a number ("3. 4.9 to 5.1"), the
// bins' edge ("< 4.9" and ">= 4.9"); for any other, the answers' labels
// without their codes ("in {sunny, rainy}"). A missing answer goes right
// of every split, and the right side says so.
struct SplitSides {
  std::string left;
  std::string right;
};

// Empty sides for a node that does not split.
SplitSides SplitText(const TreeTable& tree, int t, const AnswerLists& answerLists);

// An answer line's label without its code: "sunny" of "2. sunny".
std::string AnswerLabel(const std::string& answerLine);
