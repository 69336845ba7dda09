// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/tree_growth_rules.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/ui/core/split_text.h"

// A grown tree as the drawing reads it, whichever classifier grew it: the
// 400-node table of the tree and boosting, or an impurity tree. Nodes keep
// the numbers their tree gives them, the root 0, all below NodeSlots(), and
// a child's number is always above its parent's, so one pass over the
// numbers in order visits parents before children.
class TreeDrawingSource {
 public:
  virtual ~TreeDrawingSource() = default;

  // Whether the tree was grown at all.
  virtual bool Grown() const = 0;
  virtual int NodeSlots() const = 0;
  // Whether node t splits, and its two children.
  virtual bool Children(int t, int* left, int* right) const = 0;
  // The node a record goes on to from t; -1 where its walk ends at t.
  virtual int Step(int t, const SurveyRecord& record) const = 0;
  // The question a splitting node asks.
  virtual int Question(int t) const = 0;
  virtual SplitSides Sides(int t, const AnswerLists& answerLists) const = 0;
  // What a walk that ends at t answers.
  virtual std::string LeafText(int t, const AnswerLists& answerLists) const = 0;
  // Class codes below this are counted at the nodes; others add to the
  // record count alone.
  virtual int CountedClasses() const = 0;
  // Of two classes with as many records, whether the larger code is the
  // node's majority (the rule of the grower's own labels).
  virtual bool LargerClassWinsTie() const = 0;
  // A class code as the majority line names it.
  virtual std::string ClassName(int c, const AnswerLists& answerLists) const = 0;
};

// The 400-node table: node t's children are 2t+1 and 2t+2.
class HeapTreeSource final : public TreeDrawingSource {
 public:
  // Keeps the table, which must outlive the source.
  explicit HeapTreeSource(const TreeTable& tree) : tree(tree) {}

  bool Grown() const override;
  int NodeSlots() const override { return MAX_DATA_TREE; }
  bool Children(int t, int* left, int* right) const override;
  int Step(int t, const SurveyRecord& record) const override {
    // The steps of WalkTree.
    if (!ChildrenFitInTable(t)) return -1;
    const int child = ChildFor(tree, t, record);
    return tree[child].res == EMPTY_NODE ? -1 : child;
  }
  int Question(int t) const override { return tree[t].splitVar; }
  SplitSides Sides(int t, const AnswerLists& answerLists) const override;
  std::string LeafText(int t, const AnswerLists& answerLists) const override;
  int CountedClasses() const override { return CLASS_SUM_COUNT; }
  bool LargerClassWinsTie() const override { return true; }
  std::string ClassName(int c, const AnswerLists& answerLists) const override;

 private:
  const TreeTable& tree;
};

// An impurity tree, its nodes numbered as it stores them. A node that asks
// no question of a record, or whose children are not numbered above it
// (no grower writes one), is a leaf.
class ImpurityTreeSource final : public TreeDrawingSource {
 public:
  // Keeps the tree, which must outlive the source.
  explicit ImpurityTreeSource(const ImpurityTree& tree);

  bool Grown() const override { return !tree.nodes.empty(); }
  int NodeSlots() const override { return static_cast<int>(tree.nodes.size()); }
  bool Children(int t, int* left, int* right) const override;
  int Step(int t, const SurveyRecord& record) const override {
    if (!Splits(t)) return -1;
    const ImpurityTreeNode& node = tree.nodes[t];
    // The walk of ImpurityTree::Predict.
    return record.code[node.question] < node.threshold ? node.left : node.right;
  }
  int Question(int t) const override { return tree.nodes[t].question; }
  SplitSides Sides(int t, const AnswerLists& answerLists) const override;
  std::string LeafText(int t, const AnswerLists& answerLists) const override;
  // Any byte is a class code.
  int CountedClasses() const override { return 256; }
  bool LargerClassWinsTie() const override { return false; }
  std::string ClassName(int c, const AnswerLists& answerLists) const override;

 private:
  bool Splits(int t) const {
    const ImpurityTreeNode& node = tree.nodes[t];
    const int slots = NodeSlots();
    return node.question > 0 && node.question < ATTRIBUTE_COUNT && node.left > t &&
           node.left < slots && node.right > t && node.right < slots && node.left != node.right;
  }

  const ImpurityTree& tree;
  // Each node's parent, -1 for the root and for nodes no split reaches.
  std::vector<int> parents;
};
