// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/plane_boosting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "vorlix/classifiers/boosting_curve.h"
#include "vorlix/classifiers/boosting_report.h"
#include "vorlix/classifiers/plane_boosting_reference.h"

namespace {

// Pins the boosting's stop rule, weights, errors and vote on small planes, then the text of its
// report. Tests on the BoostTest fixture add their points first and then call Run, which sizes the
// grid, boosts and counts the callbacks. The three-tree test sends the fast and the reference run
// through one signature and holds both to the same constants. The report tests take an outcome
// filled by hand or one from a run without points.
TEST(StopForErrorTest, StopsAtTheSinglePrecisionLimitAndAtZero) {
  // A NaN fails every ordered comparison, so it passes the limit check and is caught by the "not
  // above 0" one.
  const double undefined = std::numeric_limits<double>::quiet_NaN();
  // As a double, 0.495f is about 0.495000005, so 0.495 lies below it and 0.4950001 above.
  const std::pair<double, BoostStop> cases[] = {
      {0.49, BoostStop::None},         {0.495, BoostStop::None},  // below 0.495f
      {0.4950001, BoostStop::TooWeak}, {1.0, BoostStop::TooWeak},
      {1e-300, BoostStop::None},       {0.0, BoostStop::ErrorZero},
      {undefined, BoostStop::ErrorZero},
  };
  for (const auto& [error, stop] : cases) EXPECT_EQ(StopForError(error), stop) << error;
}

// Boosting on a 10 x 10 plane, where every tree is a single leaf: the whole
// plane in its weighted majority.
class BoostTest : public ::testing::Test {
 protected:
  // Boost takes the plane's size from the grid, so Resize has to come first.
  void Run() {
    classGrid.Resize(10, 10);
    Boost(*store, classGrid, *outcome, [this] { ++repaints; });
  }
  bool GridIsAll(uint8_t value) const {
    return classGrid.Cells() == std::vector<uint8_t>(classGrid.Cells().size(), value);
  }
  std::unique_ptr<PointStore> store = std::make_unique<PointStore>();
  // The outcome holds its arrays inline, two of MAX_ITERATIONS doubles and one of POINT_CAPACITY,
  // so the heap keeps them off the stack.
  std::unique_ptr<BoostingOutcome> outcome = std::make_unique<BoostingOutcome>();
  ClassGrid classGrid;
  int repaints = 0;
};

TEST_F(BoostTest, WithoutPointsTheFirstTreeStopsAndVotesAlone) {
  Run();
  EXPECT_EQ(outcome->stop, BoostStop::ErrorZero);
  EXPECT_EQ(outcome->stopIteration, 0);
  EXPECT_EQ(outcome->classifierWeight[0], 1.0);
  EXPECT_TRUE(std::isnan(outcome->iterationError[0]));
  // The callback runs before the error is looked at, so the tree that ends the run is counted too.
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(GridIsAll(0));
}

TEST_F(BoostTest, APerfectFirstTreeIsTheVote) {
  for (int i = 1; i <= 3; ++i) store->AddPoint(2, i, i);
  Run();
  EXPECT_EQ(outcome->stop, BoostStop::ErrorZero);
  EXPECT_EQ(outcome->stopIteration, 0);
  // Class 2 votes count as negative: the lone tree's weight of 1 makes each total -1, which is
  // written as 2.
  EXPECT_TRUE(GridIsAll(2));
}

TEST_F(BoostTest, ATooWeakFirstTreeIsStillUsedAlone) {
  store->AddPoint(1, 1, 1);
  store->AddPoint(2, 8, 8);  // equal weights: the leaf gets no class
  Run();
  EXPECT_EQ(outcome->stop, BoostStop::TooWeak);
  EXPECT_EQ(outcome->stopIteration, 0);
  EXPECT_EQ(outcome->classifierWeight[0], 1.0);
  // The unlabelled leaf reads as 0, which matches neither type, so both points are wrong.
  EXPECT_EQ(outcome->iterationError[0], 1.0);
  EXPECT_TRUE(GridIsAll(0));
}

TEST_F(BoostTest, ALaterStopLeavesItsTreeOutOfTheVote) {
  // Five points start at 1/5 each, three of class 1 against two of class 2.
  for (int i = 1; i <= 3; ++i) store->AddPoint(1, i, i);
  store->AddPoint(2, 6, 6);
  store->AddPoint(2, 7, 7);
  Run();
  // Tree 0 (all class 1) gets 2 of 5 wrong; their weights grow by 1.5, which
  // balances the classes, and tree 1 is too weak.
  EXPECT_DOUBLE_EQ(outcome->iterationError[0], 0.4);
  // ln((1 - 0.4) / 0.4) = ln 1.5, and Reweight multiplies by its exponential, 1.5.
  EXPECT_DOUBLE_EQ(outcome->classifierWeight[0], std::log(1.5));
  EXPECT_EQ(outcome->stop, BoostStop::TooWeak);
  EXPECT_EQ(outcome->stopIteration, 1);
  EXPECT_EQ(outcome->classifierWeight[1], 0.0);
  // Only a bound is checked, as 3 * 0.2 and 2 * 0.3 tie but for rounding: the error is about 0.5
  // if the leaf takes a class and 1 if it takes none.
  EXPECT_GE(outcome->iterationError[1], 0.495);
  // Weights are not scaled back to a sum of 1: correct points keep 0.2 and the total grows to 1.2,
  // which is why the error divides by the total.
  EXPECT_DOUBLE_EQ(outcome->weightsArray[0], 0.2);
  EXPECT_DOUBLE_EQ(outcome->weightsArray[3], 0.3);
  EXPECT_EQ(repaints, 2);
  EXPECT_TRUE(GridIsAll(1));
}

TEST_F(BoostTest, APointOffThePlaneCountsAsWrong) {
  for (int i = 1; i <= 3; ++i) store->AddPoint(1, i, i);
  // Its type is the leaf's own, so only its place makes it wrong: 1 of 4 equal weights.
  store->AddPoint(1, 50, 50);
  Run();
  EXPECT_DOUBLE_EQ(outcome->iterationError[0], 0.25);
}

TEST(BoostFiguresTest, PinsTheFiguresOfThreeTreesBothWays) {
  // Three blocks across a 225 x 10 plane. Tree 0 gets the points at x = 40,
  // 120 and 200 wrong (3/11, vote weight ln 8/3), whose weights grow by 8/3;
  // trees 1 and 2 follow with errors of 11/24 and about 0.4913, and tree 3
  // is too weak. The figures are the literal run's, to the last bit.
  const int xs[] = {10, 20, 30, 40, 100, 110, 120, 130, 160, 170, 200};
  // By blocks of 75 pixels the types are 1 1 1 2, then 2 2 1 2, then 1 1 2, so each block has one
  // point in the minority.
  const uint8_t types[] = {1, 1, 1, 2, 2, 2, 1, 2, 1, 1, 2};
  const auto store = std::make_unique<PointStore>();
  for (int i = 0; i < 11; ++i) store->AddPoint(types[i], xs[i], 2);
  using BoostFunction = std::function<bool(const PointStore&, ClassGrid&, BoostingOutcome&,
                                           const std::function<void()>&, BoostedTrees*)>;
  // The fast run gets no stop request and has showTrees on, so that it paints the grid after each
  // tree as the literal one does.
  const std::pair<const char*, BoostFunction> both[] = {
      {"fast",
       [](const PointStore& p, ClassGrid& g, BoostingOutcome& o, const std::function<void()>& a,
          BoostedTrees* t) { return Boost(p, g, o, a, {}, true, t); }},
      {"literal",
       [](const PointStore& p, ClassGrid& g, BoostingOutcome& o, const std::function<void()>& a,
          BoostedTrees* t) { return reference::Boost(p, g, o, a, t); }}};
  for (const auto& [name, boost] : both) {
    ClassGrid grid;
    grid.Resize(225, 10);
    const auto outcome = std::make_unique<BoostingOutcome>();
    int repaints = 0;
    BoostedTrees trees;
    boost(*store, grid, *outcome, [&repaints] { ++repaints; }, &trees);
    // Every tree grown is kept, the too weak one too; the first holds the
    // blocks' majorities.
    ASSERT_EQ(trees.Count(), 4) << name;
    // Tree(1) is the end of tree 0's three labels; the count asserted above makes it a valid
    // pointer.
    EXPECT_EQ(std::vector<uint8_t>(trees.Tree(0), trees.Tree(1)), (std::vector<uint8_t>{1, 2, 1}))
        << name;
    EXPECT_EQ(outcome->stop, BoostStop::TooWeak) << name;
    EXPECT_EQ(outcome->stopIteration, 3) << name;
    EXPECT_EQ(repaints, 4) << name;
    const double weights[] = {0.98082925301172652, 0.16705408466316549, 0.03496859783774664, 0};
    const double errors[] = {0.27272727272727265, 0.45833333333333354, 0.4912587412587413,
                             0.49999999999999989};
    // Exact equality is meant: a change in the order of the sums could alter the last bits and
    // fail here.
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(outcome->classifierWeight[t], weights[t]) << name << ", tree " << t;
      EXPECT_EQ(outcome->iterationError[t], errors[t]) << name << ", tree " << t;
    }
    // Each miss multiplies a weight by that tree's (1 - error) / error. Slot 3 is missed by trees
    // 0 and 1: 1/11 * 8/3 * 13/11 = 0.2865. Slot 10 is missed by tree 0 alone: 8/33 = 0.2424.
    // Slots 4, 5 and 7 are never missed and keep 1/11.
    const double finalWeights[] = {
        0.094144289873827239, 0.094144289873827239, 0.094144289873827239, 0.28650137741046822,
        0.090909090909090912, 0.090909090909090912, 0.29669715596600088,  0.090909090909090912,
        0.11126143348725029,  0.11126143348725029,  0.24242424242424249};
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(outcome->weightsArray[i], finalWeights[i]) << name << ", slot " << i;
    }
    // The vote: class 1, 2 and 1 block by block.
    EXPECT_EQ(grid.At(74, 9), 1) << name;
    EXPECT_EQ(grid.At(75, 0), 2) << name;
    EXPECT_EQ(grid.At(149, 9), 2) << name;
    // Trees 1 and 2 label this block 2, but their 0.167 + 0.035 does not outweigh tree 0's 0.981
    // for class 1.
    EXPECT_EQ(grid.At(150, 0), 1) << name;
    // The curve: the first tree alone gets 40, 120 and 200 wrong; the vote
    // of three trees is the run's, as the plane shows it.
    BoostingCurve curve;
    // Lies in the first block, which tree 0 labels 1, so with the point off the plane both test
    // points are wrong and the error is 1.
    store->AddTestPoint(2, 45, 2);
    store->AddTestPoint(2, 300, 2);  // off the plane: wrong
    curve.Start(*store, trees);
    curve.Finish(trees, *outcome);
    ASSERT_EQ(curve.Points().size(), 4u) << name;
    // A plain share of points, 3.0 / 11, which differs in its last digits from the weighted sum in
    // errors[0].
    EXPECT_EQ(curve.Points()[0].trainingError, 3.0 / 11) << name;
    EXPECT_EQ(curve.Points()[0].testError, 1.0) << name;
    // Tree 3 has weight 0, so the fourth point of the curve must agree with the painted vote.
    EXPECT_EQ(curve.Points()[3].trainingError, RegionError(*store, grid)) << name;
    EXPECT_EQ(curve.Points()[3].testError, TestError(*store, grid)) << name;
    EXPECT_EQ(curve.StopIteration(), 3) << name;
    // The 72 characters are the header (44), the whole first row (26) and the start of the second
    // (2).
    EXPECT_EQ(CurveCsvText(curve).substr(0, 72),
              "iteration,training error,test error,stopped\n0,0.27272727272727271,1,0\n1,")
        << name;
    // Both passes share the store, so the second would otherwise hold these test points twice.
    store->ClearTestPoints();
  }
}

TEST(BoostingReportTest, ListsEveryIterationAndEveryWeight) {
  const auto outcome = std::make_unique<BoostingOutcome>();
  outcome->classifierWeight[0] = std::log(1.5);
  outcome->iterationError[0] = 0.4;
  outcome->iterationError[1] = 0.5;
  outcome->pointCount = 2;
  outcome->weightsArray[0] = 0.2;
  outcome->weightsArray[1] = 0.30000000000000004;
  std::string expected =
      "New report start\n"
      "\titeration =  0 classifierWeight = 0.41 error = 0.4\n"
      "\titeration =  1 classifierWeight =  0 error = 0.5\n";
  // Iterations that never ran are listed too, with their zeros, and the number is padded to two
  // places.
  for (int t = 2; t < MAX_ITERATIONS; ++t) {
    expected += "\titeration = " + std::string(t < 10 ? " " : "") + std::to_string(t) +
                " classifierWeight =  0 error =  0\n";
  }
  expected += "Weight for every training set point:\n\tweightsArray[0] = 0.2\n"
              "\tweightsArray[1] = 0.3\n";
  EXPECT_EQ(BoostingReportText(*outcome), expected);
}

TEST(BoostingReportTest, TheUndefinedErrorPrintsAsTheCLibraryPrintsIt) {
  const auto store = std::make_unique<PointStore>();
  const auto outcome = std::make_unique<BoostingOutcome>();
  ClassGrid grid;
  grid.Resize(6, 6);
  Boost(*store, grid, *outcome, [] {});
  const std::string report = BoostingReportText(*outcome);
  // On x86, 0 / 0 gives a NaN with its sign bit set, which glibc prints as -nan.
  EXPECT_NE(report.find("\titeration =  0 classifierWeight =  1 error = -nan\n"),
            std::string::npos);
  EXPECT_EQ(report.find("weightsArray["), std::string::npos);
}

TEST(BoostingReportTest, StopMessagesCountFromZero) {
  EXPECT_EQ(BoostStopMessage(BoostStop::TooWeak, 5),
            "-=iterations stopped at 5 step, because base classifiers error was more or equal "
            "to 0.5=-");
  EXPECT_EQ(BoostStopMessage(BoostStop::ErrorZero, 0),
            "-=iterations stopped at 0 step, because base classifiers error was 0=-");
  // A run that used all its iterations has no message, whatever number is passed.
  EXPECT_EQ(BoostStopMessage(BoostStop::None, 399), "");
  EXPECT_EQ(BoostingReportPath("2004_03_07_09_05_04"), "data/logVorlix_2004_03_07_09_05_04.txt");
}

}  // namespace
