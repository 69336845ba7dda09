// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "zentrel/classifiers/tree_node.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// Size of the class weight sums. Class codes at or above it are not counted
// in any sum, and a class question with more answers than this is treated
// as having its first CLASS_SUM_COUNT classes only.
constexpr int CLASS_SUM_COUNT = 10;

// Levels of nodes that growth from the root searches at most: the nodes
// that can be split, 0 .. 198, lie on 8 levels.
constexpr int TREE_LEVELS = 8;

// Told by growth each time a level of nodes is written, so that a long
// growth can show how far it is and be stopped. Growth goes on while it
// returns true; a tree whose growth was stopped is incomplete, and the
// caller throws it away.
class TreeGrowthWatch {
 public:
  virtual ~TreeGrowthWatch() = default;
  // `levelsGrown` levels, from the first node down, are written.
  virtual bool LevelGrown(int levelsGrown) = 0;
};

// What growth reads besides the tree itself.
struct TreeTrainingSet {
  const SurveyRecord* records = nullptr;
  int recordCount = 0;
  // One weight per enabled record, by its position among the enabled records.
  const double* recordWeights = nullptr;
  const AnswerLists* answerLists = nullptr;
  // Told after each level, when not null; the literal search tells nothing.
  TreeGrowthWatch* watch = nullptr;
};

// The classes that labels and votes range over: the length of answer list 0,
// at most CLASS_SUM_COUNT.
int ClassCount(const AnswerLists& answerLists);

// Marks every node empty (res 33, error -1.0), keeps the split fields, and
// sets the node counter to 0.
void ResetTree(TreeTable& tree, int& totalTreeNodes);

// Grows the subtree under node u from the enabled records and their weights,
// adding 2 to totalTreeNodes for every split search.
void GrowTree(TreeTable& tree, int u, const TreeTrainingSet& trainingSet, int& totalTreeNodes);

// The memory growth works in (a copy of the records, each one's node, and
// the nodes' histograms), kept from one tree to the next where many are
// grown in a row, as boosting grows them, so that each tree need not take it
// from the system and give it back. Nothing in it carries over from one tree
// to the next.
class TreeGrowthRoom {
 public:
  TreeGrowthRoom();
  ~TreeGrowthRoom();
  TreeGrowthRoom(const TreeGrowthRoom&) = delete;
  TreeGrowthRoom& operator=(const TreeGrowthRoom&) = delete;

  // Bytes the histograms of a whole level may take for each level's to be
  // kept for the next (beyond them a node's is counted from its records
  // alone), and bytes those of one pass over the records may take (beyond
  // them a level is counted in several passes). The tree grown is the same.
  void LimitHistograms(size_t keptBytes, size_t passBytes);

  struct Buffers;
  Buffers& Held() { return *held; }

 private:
  std::unique_ptr<Buffers> held;
};

// GrowTree working in `room`.
void GrowTreeInRoom(TreeTable& tree, int u, const TreeTrainingSet& trainingSet,
                    int& totalTreeNodes, TreeGrowthRoom& room);

// ResetTree, then GrowTreeInRoom on the root; returns, per enabled record by
// its position among them, the res of the leaf that WalkTree finds for it in
// the grown tree (valid until the room grows again). Growth knows each
// record's path, so no record needs walking. `recordsAsBefore` says that the
// room's last growth was this one's on the same records, and only the
// weights differ (boosting's trees after the first): the room's copy of the
// records serves again.
const uint8_t* GrowResetTreeWithLeafLabels(TreeTable& tree, const TreeTrainingSet& trainingSet,
                                           int& totalTreeNodes, TreeGrowthRoom& room,
                                           bool recordsAsBefore);

// Index of the leaf the record reaches; the prediction is that leaf's res.
int WalkTree(const TreeTable& tree, const SurveyRecord& record);
