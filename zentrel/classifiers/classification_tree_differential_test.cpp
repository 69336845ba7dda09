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
