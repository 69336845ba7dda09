// SPDX-License-Identifier: BSD-3-Clause
// The fast plane classifiers against the literal ones, cell for cell and bit
// for bit, on generated planes.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/text_file.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"
#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/classifiers/plane_boosting_reference.h"
#include "vorlix/classifiers/plane_cases_for_tests.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_nearest_neighbour.h"
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"
#include "vorlix/points/training_set_file.h"

namespace {

// The store comes back even when the sample cannot be read: the test is marked as failed, and the
// caller goes on with an empty store instead of a null pointer.
std::unique_ptr<PointStore> LoadSample(const std::string& name) {
  auto store = std::make_unique<PointStore>();
  store->ClearPoints();
  TrainingSetReader reader;
  if (!reader.Open(std::string(VORLIX_SAMPLES_DIR) + "/" + name) || !reader.ReadHeader()) {
    ADD_FAILURE() << "cannot read sample " << name;
    return store;
  }
  PlanePoint point;
  // Reading ends at the first result that is not a point, whatever the reason, so a malformed line
  // would shorten the sample without failing the test here.
  while (reader.ReadPoint(&point) == PointLineResult::Point) {
    store->AddPoint(point.type, point.x, point.y);
  }
  return store;
}

const char* const SAMPLES[] = {"half_moons.vxt", "checkerboard.vxt", "rings.vxt"};

// The first cell where two grids differ, or "" when they are the same.
std::string FirstDifference(const ClassGrid& fast, const ClassGrid& literal) {
  // The sizes come first because the loops below use fast's bounds to index both grids.
  if (fast.Width() != literal.Width() || fast.Height() != literal.Height()) return "sizes differ";
  for (int y = 0; y < fast.Height(); ++y) {
    for (int x = 0; x < fast.Width(); ++x) {
      if (fast.At(x, y) != literal.At(x, y)) {
        return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               std::to_string(fast.At(x, y)) + ", not " + std::to_string(literal.At(x, y));
      }
    }
  }
  return "";
}

// Stricter than ==, which takes 0.0 and -0.0 for equal, and it also accepts a NaN that has the
// same bits on both sides, which == would reject.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Runs a row's fast and literal classifier from the same grid: the same
// cells, the same grid at every iteration and the same report.
void ExpectSameRun(const PlaneClassifierRow& row, const PointStore& store, const ClassGrid& start,
                   const std::string& where) {
  // Each run gets its own copy of the start grid, since cells a run leaves alone keep their old
  // content and must be the same for both.
  ClassGrid fastGrid = start;
  ClassGrid literalGrid = start;
  std::vector<ClassGrid> fastShown, literalShown;
  // The factories are called directly, not through MakePlaneClassifier, so SetParameters is not
  // called and both objects keep the parameters they were built with.
  const auto fast = row.makeFast();
  const auto literal = row.makeLiteral();
  // The callback sees the grid by reference and stores a copy, so fastShown[t] is the grid as it
  // stood at call t and later iterations cannot change it.
  fast->Fill(store, fastGrid, [&] { fastShown.push_back(fastGrid); });
  literal->Fill(store, literalGrid, [&] { literalShown.push_back(literalGrid); });
  EXPECT_EQ(FirstDifference(fastGrid, literalGrid), "") << row.batchWord << ", " << where;
  // An ASSERT, because the loop below indexes both lists by the length of one. It leaves only this
  // function; the calling test goes on with its next case.
  ASSERT_EQ(fastShown.size(), literalShown.size()) << row.batchWord << ", " << where;
  EXPECT_LE(fastShown.size(), static_cast<size_t>(row.maxIterations));
  for (size_t t = 0; t < fastShown.size(); ++t) {
    ASSERT_EQ(FirstDifference(fastShown[t], literalShown[t]), "")
        << row.batchWord << " after iteration " << t << ", " << where;
  }
  const RunReport fastReport = fast->Report();
  const RunReport literalReport = literal->Report();
  EXPECT_EQ(fastReport.logMessage, literalReport.logMessage) << row.batchWord << ", " << where;
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole reports, which hold a
  // line for each training point.
  EXPECT_TRUE(fastReport.reportText == literalReport.reportText) << row.batchWord << ", " << where;
  std::vector<uint8_t> fastShades, literalShades;
  EXPECT_EQ(fast->Shades(fastShades), literal->Shades(literalShades));
  EXPECT_TRUE(fastShades == literalShades) << row.batchWord << " shades, " << where;
  // Either both classifiers have a curve or neither has. This must stop the function on a
  // mismatch, as literal->Curve() is dereferenced below after only fast's has been checked.
  ASSERT_EQ(fast->Curve() == nullptr, literal->Curve() == nullptr);
  if (fast->Curve() == nullptr) return;
  // The curve: the same errors after every iteration, the last the run's own.
  const std::vector<CurvePoint>& fastCurve = fast->Curve()->Points();
  const std::vector<CurvePoint>& literalCurve = literal->Curve()->Points();
  ASSERT_EQ(fastCurve.size(), literalCurve.size()) << row.batchWord << ", " << where;
  // The boosting classifier extends its curve by one point per finished iteration, just as the
  // callback here stores one grid, so the counts must agree.
  EXPECT_EQ(fastCurve.size(), fastShown.size()) << row.batchWord << ", " << where;
  for (size_t t = 0; t < fastCurve.size(); ++t) {
    ASSERT_TRUE(SameBits(fastCurve[t].trainingError, literalCurve[t].trainingError) &&
                SameBits(fastCurve[t].testError, literalCurve[t].testError))
        << row.batchWord << " curve at " << t << ", " << where;
  }
  // Iterations count from 0: 101 curve points mean a stop at iteration 100, and an empty curve
  // means -1.
  EXPECT_EQ(fast->Curve()->StopIteration(), static_cast<int>(fastCurve.size()) - 1);
  // back() needs at least one curve point, and a plane without cells has no vote to measure.
  if (!fastCurve.empty() && start.Width() > 0 && start.Height() > 0) {
    // The errors are measured on a plane that starts cleared, so that scribbled cells from the
    // start grid cannot count as votes.
    ClassGrid cleared = start;
    cleared.Clear();
    // This reruns the same object, whose Fill starts the curve afresh. fastCurve is a reference to
    // that curve's own points, so the checks below compare the second run's last errors with the
    // second run's grid.
    fast->Fill(store, cleared, [] {});
    EXPECT_TRUE(SameBits(fastCurve.back().trainingError, RegionError(store, cleared)))
        << row.batchWord << ", " << where;
    EXPECT_TRUE(SameBits(fastCurve.back().testError, TestError(store, cleared)))
        << row.batchWord << ", " << where;
  }
}

// Walks the standard table, so a row added there is covered without a change here, as long as it
// supplies a literal version too.
TEST(ClassifierTableTest, EveryRowRunsTheSamplesAsItsLiteralVersion) {
  for (const PlaneClassifierRow& row : StandardClassifiers()) {
    for (const char* name : SAMPLES) {
      const auto store = LoadSample(name);
      // Neither size is a multiple of TREE_CLASSIFICATION_STEP. With steps of 75, 584 leaves a
      // last column 59 wide, while 301 and 151 leave a last column and row of a single pixel.
      for (const auto& [width, height] : {std::pair(584, 243), std::pair(301, 151)}) {
        ClassGrid start;
        start.Resize(width, height);
        ExpectSameRun(row, *store, start,
                      std::string(name) + " on " + std::to_string(width) + "x" +
                          std::to_string(height));
      }
    }
  }
}

TEST(ClassifierTableTest, EveryRowRunsGeneratedPlanesAsItsLiteralVersion) {
  PlaneCaseMaker maker(17);
  for (const PlaneClassifierRow& row : StandardClassifiers()) {
    for (int round = 0; round < 12; ++round) {
      const PlaneCase plane = maker.Make(160, 120, 60);
      // Test points of either type, some off the plane.
      for (int i = 0; i < plane.store->trainingCount; i += 3) {
        const PlanePoint& p = plane.store->trainingPoints[i];
        // i goes up in threes, so its parity flips each time and the types alternate: 0 gives type
        // 1, 3 gives type 2, 6 gives type 1. The x is halved and shifted a little: with i = 3, a
        // training point at x = 100 gives a test point at 53.
        plane.store->AddTestPoint(static_cast<uint8_t>(1 + i % 2), p.x / 2 + i % 7, p.y);
      }
      // The start grid is scribbled here, unlike in the samples test, so a difference in which
      // cells the two versions leave unpainted shows up.
      ExpectSameRun(row, *plane.store, maker.Scribbled(plane.width, plane.height),
                    plane.description + ", round " + std::to_string(round));
    }
  }
}

TEST(FastNearestNeighbourTest, FillsEveryCellAsTheLiteralFill) {
  PlaneCaseMaker maker(91);
  for (int round = 0; round < 160; ++round) {
    // One round in four asks for a case with 400 in place of 60.
    const PlaneCase plane = maker.Make(150, 110, round % 4 == 0 ? 400 : 60);
    // Cells start scribbled: the fill must write every one.
    ClassGrid fast = maker.Scribbled(plane.width, plane.height);
    // Copied before either fill runs, so both begin with the same scribbles and a cell that only
    // one of them skips is found.
    ClassGrid literal = fast;
    FillNearestNeighbour(*plane.store, fast);
    reference::FillNearestNeighbour(*plane.store, literal);
    EXPECT_EQ(FirstDifference(fast, literal), "") << plane.description << ", round " << round;
  }
}

TEST(FastNearestNeighbourTest, FillsTheWidestPlanesAsTheLiteralFill) {
  // The widest plane the tiles serve, and the first one left to the literal
  // fill, with points almost a diagonal away: cells near the edges take
  // them, cells in the middle lie beyond the diagonal of all and stay 0.
  for (const int width : {16383, 16384}) {
    const auto store = std::make_unique<PointStore>();
    store->ClearPoints();
    store->AddPoint(1, -16380, 1);
    store->AddPoint(2, width + 16370, 2);
    // Placed relative to the width, so for both widths this point lies 16371 columns beyond the
    // last cell.
    store->AddPoint(1, 5, -16383);
    ClassGrid fast, literal;
    fast.Resize(width, 3);
    literal.Resize(width, 3);
    FillNearestNeighbour(*store, fast);
    reference::FillNearestNeighbour(*store, literal);
    EXPECT_EQ(FirstDifference(fast, literal), "") << width;
    // Cell (0, 1) is 16380 from the first point, just under the plane's width; the third point is
    // at least 16384 away.
    EXPECT_EQ(fast.At(0, 1), 1);
    // At width 16383 this is x = 8191, whose nearest point is the third, about 18315 away and so
    // beyond the diagonal of roughly 16383.
    EXPECT_EQ(fast.At(width / 2, 1), 0);
    EXPECT_EQ(fast.At(width - 1, 1), 2);
  }
}

TEST(FastGridTreeTest, GrowsEveryRegionAsTheLiteralTree) {
  PlaneCaseMaker maker(75);
  for (int round = 0; round < 300; ++round) {
    const PlaneCase plane = maker.Make(330, 240, 120);
    // Any rectangle of the grid, with its cells and classGrid's scribbled,
    // into one grid or two.
    const int left = maker.Uniform(0, plane.width);
    const int top = maker.Uniform(0, plane.height);
    // The far edges are drawn from the near ones upwards, so a rectangle can come out smaller than
    // MIN_RECT. GrowRegion then answers false, and that answer is compared as well.
    const PlaneRect rect{left, top, maker.Uniform(left, plane.width),
                         maker.Uniform(top, plane.height)};
    const std::vector<double> weights = maker.Weights(plane.store->trainingCount);
    // GrowRegion allows classGrid to be workGrid itself, where candidate paintings and chosen
    // splits land in the same cells. In those rounds the separate class grids stay untouched and
    // compare equal without proving anything.
    const bool oneGrid = maker.Chance(0.5);
    ClassGrid fastWork = maker.Scribbled(plane.width, plane.height);
    ClassGrid fastClass = maker.Scribbled(plane.width, plane.height);
    ClassGrid literalWork = fastWork;
    ClassGrid literalClass = fastClass;
    const bool fastGrown = GrowRegion(*plane.store, fastWork, oneGrid ? fastWork : fastClass,
                                      rect, weights);
    const bool literalGrown = reference::GrowRegion(
        *plane.store, literalWork, oneGrid ? literalWork : literalClass, rect, weights);
    const std::string where = plane.description + ", round " + std::to_string(round);
    EXPECT_EQ(fastGrown, literalGrown) << where;
    // The work grid is part of the contract, not scratch space: a region left unsplit keeps the
    // painting of its last candidate, so a shortcut in the fast tree must still leave those cells
    // behind.
    EXPECT_EQ(FirstDifference(fastWork, literalWork), "") << "work grid, " << where;
    EXPECT_EQ(FirstDifference(fastClass, literalClass), "") << "classGrid, " << where;
  }
}

// Runs both and compares the outcome bit for bit, and classGrid at every
// call of afterIteration.
void ExpectSameBoosting(const PointStore& store, const ClassGrid& start, const std::string& where) {
  ClassGrid fastGrid = start;
  ClassGrid literalGrid = start;
  std::vector<ClassGrid> fastShown, literalShown;
  const auto fast = std::make_unique<BoostingOutcome>();
  const auto literal = std::make_unique<BoostingOutcome>();
  // Called with its last arguments left to their defaults: no stop request, and the trees shown in
  // the grid at each call.
  Boost(store, fastGrid, *fast, [&] { fastShown.push_back(fastGrid); });
  reference::Boost(store, literalGrid, *literal, [&] { literalShown.push_back(literalGrid); });

  EXPECT_EQ(FirstDifference(fastGrid, literalGrid), "") << "the vote, " << where;
  // A run that shows no tree ends with the same grid and outcome.
  ClassGrid unshownGrid = start;
  const auto unshown = std::make_unique<BoostingOutcome>();
  int unshownRepaints = 0;
  // The false turns off showing the trees. The callback must still come once per iteration, so the
  // count is checked against the literal run's, but the grids in between are not compared.
  Boost(store, unshownGrid, *unshown, [&] { ++unshownRepaints; }, {}, false);
  EXPECT_EQ(FirstDifference(unshownGrid, literalGrid), "") << "the unshown vote, " << where;
  EXPECT_EQ(static_cast<size_t>(unshownRepaints), literalShown.size()) << where;
  // Compares the whole object byte by byte, slots past pointCount included, so showing the trees
  // must not affect anything the outcome keeps. The literal outcome is compared field by field
  // further down.
  EXPECT_EQ(std::memcmp(unshown.get(), fast.get(), sizeof(BoostingOutcome)), 0) << where;
  ASSERT_EQ(fastShown.size(), literalShown.size()) << "repaints, " << where;
  for (size_t t = 0; t < fastShown.size(); ++t) {
    ASSERT_EQ(FirstDifference(fastShown[t], literalShown[t]), "")
        << "after iteration " << t << ", " << where;
  }
  EXPECT_EQ(fast->stop, literal->stop) << where;
  EXPECT_EQ(fast->stopIteration, literal->stopIteration) << where;
  ASSERT_EQ(fast->pointCount, literal->pointCount) << where;
  // Goes through the slots after an early stop too, because the report prints them as well.
  for (int t = 0; t < MAX_ITERATIONS; ++t) {
    ASSERT_TRUE(SameBits(fast->classifierWeight[t], literal->classifierWeight[t]))
        << "classifierWeight[" << t << "], " << where;
    ASSERT_TRUE(SameBits(fast->iterationError[t], literal->iterationError[t]))
        << "iterationError[" << t << "], " << where;
  }
  // Only the points in use are compared; the ASSERT on pointCount above makes this bound right for
  // both outcomes.
  for (int i = 0; i < fast->pointCount; ++i) {
    ASSERT_TRUE(SameBits(fast->weightsArray[i], literal->weightsArray[i]))
        << "weightsArray[" << i << "], " << where;
  }
}

TEST(FastBoostingTest, RunsAsTheLiteralBoosting) {
  PlaneCaseMaker maker(400);
  for (int round = 0; round < 60; ++round) {
    const PlaneCase plane = maker.Make(420, 320, 80);
    // The temporary scribbled grid is only the starting point: ExpectSameBoosting copies it for
    // each of its three runs.
    ExpectSameBoosting(*plane.store, maker.Scribbled(plane.width, plane.height),
                       plane.description + ", round " + std::to_string(round));
  }
}

TEST(FastBoostingTest, RunsLongBoostingAsTheLiteralBoosting) {
  PlaneCaseMaker maker(2005);
  for (int round = 0; round < 10; ++round) {
    // These planes come from a maker of their own instead of Make, which the test above uses.
    const PlaneCase plane = maker.MakeSlanted();
    ExpectSameBoosting(*plane.store, maker.Scribbled(plane.width, plane.height),
                       plane.description + ", round " + std::to_string(round));
  }
}

TEST(FastBoostingTest, RunsTheSamplesAsTheLiteralBoosting) {
  // The samples boost for 101 and 67 iterations.
  for (const char* name : {"half_moons.vxt", "rings.vxt"}) {
    const auto store = LoadSample(name);
    ClassGrid start;
    // The same plane size as the first one in the table test, which also covers the checkerboard
    // sample left out here.
    start.Resize(584, 243);
    ExpectSameBoosting(*store, start, name);
  }
}

}  // namespace
