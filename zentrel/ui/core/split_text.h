// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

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

// Which side of a split the missing answers go, as its texts say it.
enum class MissingSide { Right, Left, Unsaid };

// The sides of a split of a question with these answers at `splitPoint`
// (codes below it go left), for a node that only codes lo .. hi-1 reach.
SplitSides SplitTextWithin(const std::vector<std::string>& answers, int lo, int hi,
                           int splitPoint, MissingSide missingSide);

// An answer line's label without its code: "sunny" of "2. sunny".
std::string AnswerLabel(const std::string& answerLine);
