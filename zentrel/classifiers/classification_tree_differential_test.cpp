// SPDX-License-Identifier: BSD-3-Clause
// The fast growth against the literal search on many random surveys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/classification_tree_reference.h"
#include "zentrel/tests/random_survey.h"
#include "zentrel/tests/same_bits.h"

namespace {

struct Growth {
  TreeTable tree;
  int totalTreeNodes = 0;
};

// Grows from node u of `start` with both, and expects the same tables.
void ExpectSameGrowth(const TreeTable& start, int u, const TreeTrainingSet& set,
                      const std::string& context) {
  Growth literal{start, 7};
  Growth fast{start, 7};
  reference::GrowTree(literal.tree, u, set, literal.totalTreeNodes);
  GrowTree(fast.tree, u, set, fast.totalTreeNodes);
  EXPECT_TRUE(SameTree(literal.tree, fast.tree)) << context;
  EXPECT_EQ(literal.totalTreeNodes, fast.totalTreeNodes) << context;
}

TEST(ClassificationTreeDifferentialTest, FastGrowthMatchesTheLiteralSearchBitForBit) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 4 == 0 ? 9 : 4);
    const std::vector<SurveyRecord> records =
        random.Records(lists, random.Between(0, 70), random.Chance(0.5) ? 0.0 : 0.3);
    // Unit weights as the single tree has them, or weights whose sums tie
    // or fall apart by rounding alone.
    const std::vector<double> weights = random.Chance(0.3)
                                            ? std::vector<double>(records.size() + 1, 1.0)
                                            : random.NearTieWeights(records.size() + 1);
    const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                              &lists};
    // Split fields left over from an earlier tree.
    TreeTable start{};
    for (TreeNode& node : start) {
      node.splitVar = static_cast<uint8_t>(random.Between(0, 13));
      node.splitPoint = static_cast<uint8_t>(random.Between(0, 5));
    }
    int nodes = 0;
    ResetTree(start, nodes);
    const std::string context = "seed " + std::to_string(seed);
    ExpectSameGrowth(start, 0, set, context);

    // Growing again under a node of a grown tree starts from its ancestors.
    reference::GrowTree(start, 0, set, nodes);
    for (int u : {1, 2, 5, 6, 13}) {
      if (start[2 * u + 1].res != EMPTY_NODE) {
        ExpectSameGrowth(start, u, set, context + " node " + std::to_string(u));
      }
    }
  }
}

}  // namespace

TEST(ClassificationTreeDifferentialTest, LargeNodesSearchedOnSeveralThreadsMatchToo) {
  // Enough records for the root to be searched on several threads, which
  // share the questions out: the class follows one question but for one
  // record in ten, so the literal search stops after a few nodes.
  for (int decisive : {1, 6, 12}) {
    RandomSurvey random(static_cast<uint32_t>(decisive));
    AnswerLists lists;
    lists[0] = {"0. no", "1. yes"};
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) lists[v] = {ZERO_NOT_USED, "1. a", "2. b", "3. c"};
    std::vector<SurveyRecord> records(40000);
    for (SurveyRecord& record : records) {
      for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
        record.code[v] = static_cast<uint8_t>(random.Between(1, 3));
      }
      record.code[0] = (record.code[decisive] == 1) == !random.Chance(0.1) ? 1 : 0;
      record.enabled = random.Chance(0.05) ? 0 : 1;
    }
    const std::vector<double> weights = random.NearTieWeights(records.size());
    const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                              &lists};
    TreeTable start{};
    int nodes = 0;
    ResetTree(start, nodes);
    ExpectSameGrowth(start, 0, set, "class of question " + std::to_string(decisive));
  }
}

// Two classes whose weights are the same numbers in other orders, one of
// them nudged by a number of units in the last place: the class sums of a
// side tie, or lie apart by less than the rounding of the sums over codes
// allows for (the label is then found by adding up in table order again),
// or by more (the sums over codes decide).
TEST(ClassificationTreeDifferentialTest, NearTiesOfClassSumsOnBothSidesOfTheRoundingBound) {
  AnswerLists lists;
  lists[0] = {"0. no", "1. yes"};
  lists[1] = {ZERO_NOT_USED, "1. a", "2. b", "3. c", "4. d"};
  for (int v = 2; v < ATTRIBUTE_COUNT; ++v) lists[v] = {"0. only"};
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    RandomSurvey random(seed);
    const int perClass = random.Between(2, 40);
    std::vector<double> values(static_cast<size_t>(perClass));
    for (double& value : values) value = random.Chance(0.5) ? 0.1 * random.Between(1, 3) : 1.0 / random.Between(3, 11);
    for (int nudge : {0, 1, 2, 4, 16, 64, 256, 4096, 1 << 20}) {
      std::vector<SurveyRecord> records;
      std::vector<double> weights;
      std::vector<double> classOne = values;
      std::shuffle(classOne.begin(), classOne.end(), random.Generator());
      for (int step = 0; step < nudge; ++step) classOne[0] = std::nextafter(classOne[0], 1.0);
      size_t next[2] = {0, 0};
      while (next[0] < values.size() || next[1] < values.size()) {
        const int cls = next[0] == values.size() ? 1 : next[1] == values.size() ? 0 : random.Between(0, 1);
        SurveyRecord& record = records.emplace_back();
        std::fill_n(record.code, ATTRIBUTE_COUNT, 0);
        record.code[0] = static_cast<uint8_t>(cls);
        record.code[1] = static_cast<uint8_t>(random.Between(1, 4));
        record.enabled = 1;
        weights.push_back(cls == 0 ? values[next[0]++] : classOne[next[1]++]);
      }
      const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                                &lists};
      TreeTable start{};
      int nodes = 0;
      ResetTree(start, nodes);
      ExpectSameGrowth(start, 0, set,
                       "seed " + std::to_string(seed) + " nudge " + std::to_string(nudge));
    }
  }
}

// Enough records that a node's larger child takes its counts and sums as
// the node's less the smaller child's, whose bounds then decide the labels
// or send them back to the in-order sums.
TEST(ClassificationTreeDifferentialTest, ChildrenCountedAsTheNodeLessTheirSiblingMatchToo) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 2 == 0 ? 4 : 8);
    const int count = random.Between(1200, 2000);
    const std::vector<SurveyRecord> records = random.Records(lists, count, 0.2);
    // Near-tie weights, or the few values boosting's reweighting leaves.
    std::vector<double> weights = random.NearTieWeights(records.size());
    if (seed % 3 == 0) {
      for (double& weight : weights) weight = (random.Chance(0.7) ? 1.0 : 8.0 / 3) / count;
    }
    const TreeTrainingSet set{records.data(), count, weights.data(), &lists};
    TreeTable start{};
    int nodes = 0;
    ResetTree(start, nodes);
    ExpectSameGrowth(start, 0, set, "seed " + std::to_string(seed));
  }
}

namespace {

// The literal tree of `set`, and the fast one grown in rooms whose
// histograms are limited: none (each level's kept for the next), none kept
// and one node a pass, none kept and several nodes a pass.
void ExpectSameGrowthInEveryRoom(const TreeTrainingSet& set, const std::string& context) {
  Growth literal{TreeTable{}, 0};
  ResetTree(literal.tree, literal.totalTreeNodes);
  reference::GrowTree(literal.tree, 0, set, literal.totalTreeNodes);
  const struct {
    size_t keptBytes;
    size_t passBytes;
  } limits[] = {{size_t{48} << 20, size_t{16} << 20}, {0, 0}, {0, 64 << 10}};
  for (const auto& limit : limits) {
    Growth fast{TreeTable{}, 0};
    ResetTree(fast.tree, fast.totalTreeNodes);
    TreeGrowthRoom room;
    room.LimitHistograms(limit.keptBytes, limit.passBytes);
    GrowTreeInRoom(fast.tree, 0, set, fast.totalTreeNodes, room);
    const std::string where = context + " kept " + std::to_string(limit.keptBytes) + " pass " +
                              std::to_string(limit.passBytes);
    EXPECT_TRUE(SameTree(literal.tree, fast.tree)) << where;
    EXPECT_EQ(literal.totalTreeNodes, fast.totalTreeNodes) << where;
  }
}

// How many enabled records the leaf labels of a growth give another res
// than the leaf their walk of the tree ends at.
int LeafLabelMismatches(const TreeTable& tree, const std::vector<SurveyRecord>& records,
                        const uint8_t* labels) {
  int position = 0;
  int mismatches = 0;
  for (const SurveyRecord& record : records) {
    if (record.enabled == 0) continue;
    mismatches += tree[WalkTree(tree, record)].res != labels[position++] ? 1 : 0;
  }
  return mismatches;
}

AnswerLists AnswersOneToFive(int classes) {
  AnswerLists lists;
  for (int c = 0; c < classes; ++c) lists[0].push_back(std::to_string(c) + ". class");
  for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
    lists[v] = {ZERO_NOT_USED, "1. a", "2. b", "3. c", "4. d", "5. e"};
  }
  return lists;
}

}  // namespace

// Class codes of every kind: classes of the sums, classes of the codebook
// past the sums (10, 11), the no-class marker 44, NA and codes of no class
// at all; with unit and near-tie weights, and tables of no enabled record
// and of one record.
TEST(ClassificationTreeDifferentialTest, EveryKindOfClassCodeAndTheSmallestTables) {
  const AnswerLists lists = AnswersOneToFive(12);
  const uint8_t classCodes[] = {0, 1, 2, 9, 10, 11, 44, NA_CODE, 255};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    RandomSurvey random(seed);
    for (const int count : {0, 1, 2, 300}) {
      std::vector<SurveyRecord> records(static_cast<size_t>(count));
      for (SurveyRecord& record : records) {
        record.code[0] = classCodes[random.Between(0, 8)];
        for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
          record.code[v] = static_cast<uint8_t>(random.Between(1, 5));
        }
        record.enabled = count > 2 && random.Chance(0.1) ? 0 : 1;
      }
      // No enabled record at all.
      if (seed % 4 == 0) {
        for (SurveyRecord& record : records) record.enabled = 0;
      }
      const std::vector<double> weights = seed % 2 == 0
                                              ? std::vector<double>(records.size() + 1, 1.0)
                                              : random.NearTieWeights(count + 1);
      const TreeTrainingSet set{records.data(), count, weights.data(), &lists};
      ExpectSameGrowthInEveryRoom(set, "seed " + std::to_string(seed) + " records " +
                                           std::to_string(count));
    }
  }
}

// Records of random classes: almost every node is split again, so growth
// goes on to the nodes that the table has no room to split, and its lower
// levels hold many nodes each.
TEST(ClassificationTreeDifferentialTest, TreesThatFillTheTable) {
  const AnswerLists lists = AnswersOneToFive(9);
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    RandomSurvey random(seed);
    std::vector<SurveyRecord> records(1500);
    for (SurveyRecord& record : records) {
      record.code[0] = static_cast<uint8_t>(random.Between(0, 8));
      for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
        record.code[v] = random.Chance(0.1) ? NA_CODE : static_cast<uint8_t>(random.Between(1, 5));
      }
      record.enabled = 1;
    }
    std::vector<double> weights = random.NearTieWeights(static_cast<int>(records.size()));
    if (seed == 1) std::fill(weights.begin(), weights.end(), 1.0);
    const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                              &lists};
    Growth grown{TreeTable{}, 0};
    ResetTree(grown.tree, grown.totalTreeNodes);
    GrowTree(grown.tree, 0, set, grown.totalTreeNodes);
    int deepest = 0;
    for (int t = 0; t < MAX_DATA_TREE; ++t) {
      if (grown.tree[t].res != EMPTY_NODE) deepest = t;
    }
    EXPECT_GE(deepest, MAX_DATA_TREE / 2) << "seed " << seed;
    ExpectSameGrowthInEveryRoom(set, "seed " + std::to_string(seed));
  }
}

// Enough records for every level to be counted on several threads, with
// near-tie weights; the class follows question 4, then 7, then 9, but for
// one record in ten, so that the literal search ends after a few levels.
// The leaf labels of the growth are those of the walks.
TEST(ClassificationTreeDifferentialTest, LevelsCountedOnSeveralThreadsMatch) {
  const AnswerLists lists = AnswersOneToFive(2);
  RandomSurvey random(5);
  std::vector<SurveyRecord> records(140000);
  for (SurveyRecord& record : records) {
    for (int v = 1; v < ATTRIBUTE_COUNT; ++v) {
      record.code[v] = static_cast<uint8_t>(random.Between(1, 3));
    }
    const bool one = record.code[4] == 1 || record.code[7] == 1 || record.code[9] == 1;
    record.code[0] = one == !random.Chance(0.1) ? 1 : 0;
    record.enabled = random.Chance(0.02) ? 0 : 1;
  }
  const std::vector<double> weights = random.NearTieWeights(static_cast<int>(records.size()));
  const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                            &lists};
  ExpectSameGrowthInEveryRoom(set, "140000 records");

  TreeTable tree{};
  int nodes = 0;
  TreeGrowthRoom room;
  const uint8_t* labels = GrowResetTreeWithLeafLabels(tree, set, nodes, room, false);
  EXPECT_GE(nodes, 6);
  EXPECT_EQ(LeafLabelMismatches(tree, records, labels), 0);

  // Again on the same records with other weights, as boosting's next tree:
  // the room's copy of the records serves, and the tree is the literal one.
  std::vector<double> reweighted = weights;
  for (size_t p = 0; p < reweighted.size(); p += 3) reweighted[p] *= 7.333333333333334;
  TreeTrainingSet next = set;
  next.recordWeights = reweighted.data();
  labels = GrowResetTreeWithLeafLabels(tree, next, nodes, room, true);
  TreeTable literal{};
  int literalNodes = 0;
  ResetTree(literal, literalNodes);
  reference::GrowTree(literal, 0, next, literalNodes);
  EXPECT_TRUE(SameTree(literal, tree));
  EXPECT_EQ(literalNodes, nodes);
  EXPECT_EQ(LeafLabelMismatches(tree, records, labels), 0);
}

// The leaf labels that growth hands boosting are those of the leaves the
// walks of the grown tree end at, whatever split fields earlier trees left.
TEST(ClassificationTreeDifferentialTest, LeafLabelsAreThoseOfTheWalks) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 3 == 0 ? 9 : 4);
    const std::vector<SurveyRecord> records =
        random.Records(lists, random.Between(0, 300), random.Chance(0.5) ? 0.0 : 0.3);
    const std::vector<double> weights = random.NearTieWeights(static_cast<int>(records.size()) + 1);
    const TreeTrainingSet set{records.data(), static_cast<int>(records.size()), weights.data(),
                              &lists};
    TreeTable tree{};
    for (TreeNode& node : tree) {
      node.res = static_cast<uint8_t>(random.Between(0, 3));
      node.splitVar = static_cast<uint8_t>(random.Between(0, 13));
      node.splitPoint = static_cast<uint8_t>(random.Between(0, 5));
    }
    TreeTable literal = tree;
    int nodes = 9;
    TreeGrowthRoom room;
    const uint8_t* labels = GrowResetTreeWithLeafLabels(tree, set, nodes, room, false);
    int literalNodes = 0;
    ResetTree(literal, literalNodes);
    reference::GrowTree(literal, 0, set, literalNodes);
    EXPECT_TRUE(SameTree(literal, tree)) << "seed " << seed;
    EXPECT_EQ(LeafLabelMismatches(tree, records, labels), 0) << "seed " << seed;
  }
}
