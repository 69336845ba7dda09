// SPDX-License-Identifier: BSD-3-Clause
// The impurity trees of `cart` and `adaboost` in the tree drawing: a
// hand-made tree's texts and counts, its splits in the table's terms, trees
// too large to draw whole, and the dialog's trees of both rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/tree_drawing_source.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

SurveyRecord Record(int cls, int temperature, int outlook) {
  SurveyRecord record{};
  for (uint8_t& code : record.code) code = NA_CODE;
  record.code[0] = static_cast<uint8_t>(cls);
  record.code[1] = static_cast<uint8_t>(temperature);
  record.code[2] = static_cast<uint8_t>(outlook);
  record.enabled = 1;
  return record;
}

struct Survey {
  AnswerLists answers;
  std::array<std::string, ATTRIBUTE_COUNT> questions;
  std::vector<SurveyRecord> records;

  Survey() {
    answers[0] = {ZERO_NOT_USED, "1. Low", "2. Mid", "3. High"};
    answers[1] = {ZERO_NOT_USED, "1. 1.5 to 4.8", "2. 4.9 to 6", "3. 6.1 to 9"};
    answers[2] = {ZERO_NOT_USED, "1. sunny", "2. overcast", "3. rainy"};
    questions[0] = "INCOME";
    questions[1] = "TEMPERATURE";
    questions[2] = "OUTLOOK";
  }

  TreeDrawingInput Input() const {
    TreeDrawingInput input;
    input.answerLists = &answers;
    input.questionTexts = &questions;
    input.records = records.data();
    input.recordCount = static_cast<int>(records.size());
    return input;
  }
};

// Node 0 asks the temperature below 4.9, node 2 the outlook sunny; its
// leaves 1, 3 and 4 predict Low, Mid and High.
ImpurityTree KnownTree() {
  ImpurityTree tree;
  tree.nodes = {{1, 2, 1, 2, 0}, {0, 0, -1, -1, 1}, {2, 2, 3, 4, 0},
                {0, 0, -1, -1, 2}, {0, 0, -1, -1, 3}};
  return tree;
}

// The outlined boxes of nodes.
std::vector<const DrawnRect*> Boxes(const TreeDrawing& drawing) {
  std::vector<const DrawnRect*> boxes;
  for (const DrawnRect& rect : drawing.rects) {
    if (rect.node >= 0) boxes.push_back(&rect);
  }
  return boxes;
}

bool HasText(const TreeDrawing& drawing, const std::string& text) {
  for (const DrawnText& drawn : drawing.texts) {
    if (drawn.text == text || drawn.full == text) return true;
  }
  return false;
}

// The whole texts, those cut to their boxes too.
std::vector<std::string> WholeTexts(const TreeDrawing& drawing) {
  std::vector<std::string> texts;
  for (const DrawnText& drawn : drawing.texts) texts.push_back(drawn.full.empty() ? drawn.text : drawn.full);
  return texts;
}

int TextsStartingWith(const TreeDrawing& drawing, const std::string& head) {
  int count = 0;
  for (const std::string& text : WholeTexts(drawing)) count += text.rfind(head, 0) == 0;
  return count;
}

TEST(ImpurityTreeDrawingTest, AHandMadeTreeSaysItsSplitsLeavesAndCountsInTheTablesTerms) {
  Survey survey;
  // 3 cold records, 2 warm sunny ones, 4 warm others (one of them missing
  // its temperature, which goes right), one of them of the wrong class.
  for (int i = 0; i < 3; ++i) survey.records.push_back(Record(1, 1, 1 + i));
  for (int i = 0; i < 2; ++i) survey.records.push_back(Record(2, 2, 1));
  survey.records.push_back(Record(3, 3, 2));
  survey.records.push_back(Record(3, NA_CODE, 3));
  survey.records.push_back(Record(3, 2, 3));
  survey.records.push_back(Record(1, 3, 2));
  // Held out: counted nowhere.
  survey.records.push_back(Record(1, 1, 1));
  survey.records.back().enabled = 0;
  const SurveyRecord query = Record(NA_CODE, 3, 1);
  TreeDrawingInput input = survey.Input();
  input.query = &query;
  const ImpurityTree tree = KnownTree();
  const TreeDrawing drawing = DrawTree(tree, input, "Impurity tree");

  ASSERT_EQ(Boxes(drawing).size(), tree.nodes.size());
  for (const char* text :
       {"Impurity tree", "node 0   9 records", "node 1   3 records", "node 2   6 records",
        "node 3   2 records", "node 4   4 records", "Q2 TEMPERATURE", "left: < 4.9",
        "right: >= 4.9 or missing", "Q3 OUTLOOK", "left: in {sunny}",
        "right: in {overcast, rainy} or missing", "1. Low", "2. Mid", "3. High",
        "majority: 3. High"}) {
    EXPECT_TRUE(HasText(drawing, text)) << text;
  }
  // The query goes right twice, then left: its path is 0, 2, 3.
  std::vector<int> onPath;
  for (const DrawnRect* box : Boxes(drawing)) {
    if (box->strokeWidth > 2) onPath.push_back(box->node);
  }
  std::sort(onPath.begin(), onPath.end());
  EXPECT_EQ(onPath, (std::vector<int>{0, 2, 3}));
}

TEST(ImpurityTreeDrawingTest, SplitSidesFollowTheBoundsAboveAndWhereMissingAnswersGo) {
  Survey survey;
  survey.answers[2] = {"0. none", "1. sunny", "2. overcast", "3. rainy", "4. foggy"};
  for (int code = 0; code <= 4; ++code) survey.records.push_back(Record(1, 1, code));
  struct Case {
    std::vector<ImpurityTreeNode> nodes;
    int node;
    SplitSides sides;
  };
  const std::vector<Case> cases = {
      {{{2, 2, 1, 2, 0}, {0, 0, -1, -1, 1}, {0, 0, -1, -1, 1}},
       0,
       {"in {none, sunny}", "in {overcast, rainy, foggy} or missing"}},
      // Below a split of the same question only its side's answers are
      // left, and the missing ones went the other way.
      {{{2, 4, 1, 4, 0}, {2, 1, 2, 3, 0}, {0, 0, -1, -1, 1}, {0, 0, -1, -1, 1},
        {0, 0, -1, -1, 1}},
       1,
       {"in {none}", "in {sunny, overcast, rainy}"}},
      // A threshold above the missing code sends the missing answers left.
      {{{2, 100, 1, 2, 0}, {0, 0, -1, -1, 1}, {0, 0, -1, -1, 1}},
       0,
       {"in {none, sunny, overcast, rainy, foggy} or missing", "none"}},
      // Bins of numbers split at the edge of the first bin right of it.
      {{{1, 3, 1, 2, 0}, {0, 0, -1, -1, 1}, {0, 0, -1, -1, 1}}, 0, {"< 6.1", ">= 6.1 or missing"}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    ImpurityTree tree;
    tree.nodes = cases[c].nodes;
    const SplitSides sides = ImpurityTreeSource(tree).Sides(cases[c].node, survey.answers);
    EXPECT_EQ(sides.left, cases[c].sides.left) << c;
    EXPECT_EQ(sides.right, cases[c].sides.right) << c;
  }
}

// A complete tree of `depth` levels below the root; at level d it asks
// question d % 13 + 1 whether its code is below 128.
ImpurityTree CompleteTree(int depth) {
  ImpurityTree tree;
  const auto grow = [&](auto& self, int level) -> int {
    const int node = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back({0, 0, -1, -1, static_cast<uint8_t>(1 + level % 3)});
    if (level == depth) return node;
    const int left = self(self, level + 1);
    const int right = self(self, level + 1);
    tree.nodes[node] = {level % (ATTRIBUTE_COUNT - 1) + 1, 128, left, right, 0};
    return node;
  };
  grow(grow, 0);
  return tree;
}

TEST(ImpurityTreeDrawingTest, ATreeTooLargeToDrawWholeDrawsTheLevelsThatKeepWithinTheBudget) {
  Survey survey;
  std::mt19937 generator(7);
  for (int i = 0; i < 60000; ++i) {
    SurveyRecord record = Record(1 + i % 3, 0, 0);
    for (int q = 1; q < ATTRIBUTE_COUNT; ++q) record.code[q] = static_cast<uint8_t>(generator());
    survey.records.push_back(record);
  }
  // 32767 nodes; twelve full levels are 4095 boxes, the budget.
  const ImpurityTree tree = CompleteTree(14);
  const TreeDrawing drawing = DrawTree(tree, survey.Input(), "Impurity tree");
  const std::vector<const DrawnRect*> boxes = Boxes(drawing);
  EXPECT_EQ(boxes.size(), 4095u);
  EXPECT_LE(static_cast<int>(boxes.size()), TREE_DRAWING_MAX_BOXES);
  // Each box of the last level drawn holds the 14 nodes of its subtree.
  EXPECT_EQ(TextsStartingWith(drawing, "node "), 4095);
  int cut = 0;
  for (const std::string& text : WholeTexts(drawing)) {
    cut += text.find("   +14 folded") != std::string::npos;
  }
  EXPECT_EQ(cut, 2048);

  // Fewer levels asked for: fewer drawn.
  TreeDrawingInput three = survey.Input();
  three.depthShown = 3;
  EXPECT_EQ(Boxes(DrawTree(tree, three, "Impurity tree")).size(), 7u);

  // A chain far deeper than any grower makes is cut too; every box the
  // records miss on the way is a stub.
  ImpurityTree chain;
  for (int level = 0; level < 1000; ++level) {
    const int node = static_cast<int>(chain.nodes.size());
    chain.nodes.push_back({1, 0, node + 1, node + 2, 0});
    chain.nodes.push_back({0, 0, -1, -1, 1});
  }
  chain.nodes.push_back({0, 0, -1, -1, 2});
  const TreeDrawing deep = DrawTree(chain, survey.Input(), "chain");
  EXPECT_LT(Boxes(deep).size(), 200u);
  EXPECT_GT(TextsStartingWith(deep, "no record reaches it"), 30);

  // Nodes no grower writes: a question past the record's answers, children
  // that lead back up or out of the tree. Each is a leaf.
  for (const ImpurityTreeNode root : {ImpurityTreeNode{200, 1, 1, 2, 0},
                                      ImpurityTreeNode{1, 1, 0, 2, 0},
                                      ImpurityTreeNode{1, 1, 1, 3, 0}}) {
    ImpurityTree odd;
    odd.nodes = {root, {0, 0, -1, -1, 1}, {0, 0, -1, -1, 2}};
    EXPECT_EQ(Boxes(DrawTree(odd, survey.Input(), "odd")).size(), 1u);
  }
}

class DialogImpurityTreesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("impurity_drawing");
    inFolder = std::make_unique<WorkingFolder>(dir);
    std::string codebook = "Q1 INCOME\n1. Low\n2. Mid\n3. High\n";
    for (int q = 2; q <= 6; ++q) {
      codebook += "Q" + std::to_string(q) + " QUESTION " + std::to_string(q) + "\n";
      for (int a = 1; a <= 8; ++a) codebook += std::to_string(a) + ". answer " + std::to_string(a) + "\n";
    }
    WriteFileBytes(dir + "/data/info.txt", codebook);
    std::mt19937 generator(11);
    for (int i = 0; i < 6000; ++i) {
      SurveyRecord record = Record(0, 0, 0);
      for (int q = 1; q <= 5; ++q) record.code[q] = static_cast<uint8_t>(1 + generator() % 8);
      record.code[0] = static_cast<uint8_t>(1 + generator() % 3);
      records.push_back(record);
    }
    dialog.LendRecords(records.data(), static_cast<int>(records.size()));
    ASSERT_TRUE(dialog.OnInitDialog());
  }

  int KindOf(const std::string& word) const {
    for (size_t kind = 0; kind < dialog.Classifiers().size(); ++kind) {
      if (dialog.Classifiers()[kind].batchWord == word) return static_cast<int>(kind);
    }
    return -1;
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> inFolder;
  std::vector<SurveyRecord> records;
  RecordingSurface surface;
  const FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  CDataDlg dialog{surface, clock, ClassifierVersion::Fast, AllSurveyClassifiers()};
};

TEST_F(DialogImpurityTreesTest, CartDrawsEveryNodeOfItsTreeBeyondTheTablesFourHundred) {
  const int cart = KindOf("cart");
  ASSERT_GE(cart, 0);
  dialog.OnChooseClassifier(cart);
  EXPECT_EQ(DrawDialogModel(dialog).texts.at(0).text,
            "Impurity tree (depth=8,leaf=2): no tree grown yet");
  dialog.OnCalculateTrainingError();
  const TrainedModel model = dialog.Classifier(cart).Model();
  ASSERT_EQ(model.impurityTrees.size(), 1u);
  const size_t nodes = model.impurityTrees[0]->nodes.size();
  EXPECT_GT(nodes, static_cast<size_t>(MAX_DATA_TREE));
  EXPECT_EQ(DialogTreeCount(dialog), 1);
  const TreeDrawing drawing = DrawDialogModel(dialog);
  EXPECT_EQ(Boxes(drawing).size(), nodes);
  EXPECT_EQ(drawing.texts.at(0).text, "Impurity tree (depth=8,leaf=2)");
  EXPECT_TRUE(HasText(drawing, "node 0   6000 records"));
  EXPECT_EQ(TreeSvg(DrawDialogTree(dialog, 0)), TreeSvg(drawing));

  // A new parameter value makes the tree stale until it is grown again.
  ASSERT_TRUE(dialog.OnSetParameter(cart, 0, 3));
  EXPECT_EQ(DialogTreeCount(dialog), 0);
  dialog.OnCalculateTrainingError();
  EXPECT_EQ(Boxes(DrawDialogModel(dialog)).size(),
            dialog.Classifier(cart).Model().impurityTrees[0]->nodes.size());
  EXPECT_LE(Boxes(DrawDialogModel(dialog)).size(), 15u);
}

TEST_F(DialogImpurityTreesTest, AdaboostDrawsItsTreesOneBelowTheOtherWithTheirVotes) {
  const int adaboost = KindOf("adaboost");
  ASSERT_GE(adaboost, 0);
  dialog.OnChooseClassifier(adaboost);
  ASSERT_TRUE(dialog.OnSetParameter(adaboost, 0, 4));
  dialog.OnCalculateTrainingError();
  const TrainedModel model = dialog.Classifier(adaboost).Model();
  const int trees = static_cast<int>(model.impurityTrees.size());
  ASSERT_GE(trees, 2);
  EXPECT_EQ(DialogTreeCount(dialog), trees);
  const TreeDrawing all = DrawDialogModel(dialog);
  size_t boxes = 0;
  for (int t = 0; t < trees; ++t) {
    char title[128];
    std::snprintf(title, sizeof title, "Multi-class boosting (rounds=4,depth=2): tree %d of %d, vote %.3f",
                  t + 1, trees, model.impurityVotes[t]);
    EXPECT_EQ(TreeTitle("Multi-class boosting (rounds=4,depth=2)", model, t), title);
    EXPECT_TRUE(HasText(all, title)) << t;
    const TreeDrawing one = DrawDialogTree(dialog, t);
    EXPECT_EQ(one.texts.at(0).text, title);
    EXPECT_EQ(Boxes(one).size(), model.impurityTrees[t]->nodes.size());
    boxes += Boxes(one).size();
  }
  EXPECT_EQ(Boxes(all).size(), boxes);
}

}  // namespace
