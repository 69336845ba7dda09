// SPDX-License-Identifier: BSD-3-Clause
// The plane's rows beyond the standard ones: k nearest neighbours against
// the one-neighbour fill and a plain reference, the impurity tree and
// multi-class boosting on planes whose answers are known, and vorlix-batch's
// --param.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "vorlix/batch/batch_arguments.h"
#include "vorlix/classifiers/plane_cases_for_tests.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_impurity_tree.h"
#include "vorlix/classifiers/plane_impurity_tree_reference.h"
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"
#include "vorlix/classifiers/plane_neighbours.h"
#include "vorlix/classifiers/plane_neighbours_reference.h"

namespace {

PlaneClassifierRow RowOf(const std::string& word, const std::vector<int>& values = {}) {
  PlaneClassifierRow row = *FindClassifier(AllPlaneClassifiers(), word);
  for (size_t i = 0; i < values.size(); ++i) row.parameters[i].value = values[i];
  return row;
}

ClassGrid FillOf(const PlaneClassifierRow& row, const PointStore& points, int width,
                 int height, int* iterations = nullptr) {
  ClassGrid grid;
  grid.Resize(width, height);
  int count = 0;
  MakePlaneClassifier(row)->Fill(points, grid, [&count] { ++count; });
  if (iterations != nullptr) *iterations = count;
  return grid;
}

// k nearest neighbours as it reads: the points within the diagonal ordered
// by distance, the later first at an equal one; the votes of the first k;
// a tie to the type met first.
uint8_t ReferenceNeighbours(const PointStore& points, int x, int y, int width, int height,
                            int k) {
  const double diagonal = std::sqrt(double(width) * width + double(height) * height);
  std::vector<std::pair<double, int>> order;
  for (int i = points.trainingCount - 1; i >= 0; --i) {
    const double dx = double(points.trainingPoints[i].x) - x;
    const double dy = double(points.trainingPoints[i].y) - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= diagonal) order.emplace_back(d, i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  order.resize(std::min(order.size(), static_cast<size_t>(k)));
  std::map<int, int> votes;
  for (const auto& [d, i] : order) ++votes[points.trainingPoints[i].type];
  int most = 0;
  for (const auto& [t, n] : votes) most = std::max(most, n);
  for (const auto& [d, i] : order) {
    if (votes[points.trainingPoints[i].type] == most) return points.trainingPoints[i].type;
  }
  return 0;
}

TEST(PlaneNeighboursTest, OneNeighbourPaintsAsTheOneNeighbourFillAndKAsTheReference) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    PlaneCaseMaker maker(seed);
    const PlaneCase plane = maker.Make(40, 30, 25);
    // Coordinates two billion pixels away make the reference's doubles
    // inexact; the one-neighbour comparison below holds those cases.
    ClassGrid nearest;
    nearest.Resize(plane.width, plane.height);
    reference::FillNearestNeighbour(*plane.store, nearest);
    const ClassGrid one = FillOf(RowOf("knn", {1}), *plane.store, plane.width, plane.height);
    for (int y = 0; y < plane.height; ++y) {
      for (int x = 0; x < plane.width; ++x) {
        ASSERT_EQ(one.At(x, y), nearest.At(x, y)) << plane.description << " " << x << "," << y;
      }
    }
    bool far = false;
    for (int i = 0; i < plane.store->trainingCount; ++i) {
      far = far || std::llabs(int64_t{plane.store->trainingPoints[i].x}) > 100000 ||
            std::llabs(int64_t{plane.store->trainingPoints[i].y}) > 100000;
    }
    if (far) continue;
    for (const int k : {2, 3, 6}) {
      const ClassGrid grid = FillOf(RowOf("knn", {k}), *plane.store, plane.width, plane.height);
      for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
          ASSERT_EQ(grid.At(x, y),
                    ReferenceNeighbours(*plane.store, x, y, plane.width, plane.height, k))
              << plane.description << " k " << k << " at " << x << "," << y;
        }
      }
    }
  }
}

// The first cell where the fast k nearest neighbours differ from the literal
// ones, "" when none does.
std::string NeighboursDifference(const PointStore& points, int width, int height, int k) {
  ClassGrid fast;
  fast.Resize(width, height);
  ClassGrid literal = fast;
  FillNeighbours(points, fast, k);
  reference::FillNeighbours(points, literal, k);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (fast.At(x, y) != literal.At(x, y)) {
        return "k " + std::to_string(k) + " at " + std::to_string(x) + "," + std::to_string(y) +
               ": " + std::to_string(fast.At(x, y)) + " against " +
               std::to_string(literal.At(x, y));
      }
    }
  }
  return "";
}

TEST(PlaneNeighboursTest, TheFastFillPaintsAsTheLiteralOneOnGeneratedPlanes) {
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    PlaneCaseMaker maker(seed);
    const PlaneCase plane = maker.Make(70, 45, 120);
    for (const int k : {1, 2, 3, 5, 8, 13, 50, plane.store->trainingCount + 1}) {
      ASSERT_EQ(NeighboursDifference(*plane.store, plane.width, plane.height, k), "")
          << plane.description;
    }
  }
}

// Points on a lattice lie at equal square sums from many cells, so the k-th
// place is often shared and the slot order decides; doubled points, points
// off the plane and sparse points make the search go far.
TEST(PlaneNeighboursTest, TheFastFillPaintsAsTheLiteralOneThroughExactTies) {
  struct Lattice {
    const char* name;
    int width, height;
    int from, to, step;  // the lattice's coordinates on both axes
    int copies;          // each point this often, the types taking turns
    int types;
  };
  for (const Lattice& lattice : std::vector<Lattice>{
           {"lattice of 4", 42, 30, 0, 41, 4, 1, 2},
           {"lattice of 4, doubled, three types", 42, 30, 0, 41, 4, 2, 3},
           {"one type", 41, 23, 0, 40, 5, 1, 1},
           {"beyond the plane", 35, 34, -40, 75, 6, 1, 2},
           {"sparse on a wider plane", 150, 70, -20, 160, 37, 1, 2},
           {"one crowded spot", 33, 40, 20, 21, 1, 5, 2}}) {
    auto store = std::make_unique<PointStore>();
    store->ClearPoints();
    int turn = 0;
    for (int y = lattice.from; y <= lattice.to; y += lattice.step) {
      for (int x = lattice.from; x <= lattice.to; x += lattice.step) {
        for (int copy = 0; copy < lattice.copies; ++copy) {
          store->AddPoint(static_cast<uint8_t>(1 + turn++ % lattice.types), x, y);
        }
      }
    }
    for (int k = 1; k <= 50; ++k) {
      ASSERT_EQ(NeighboursDifference(*store, lattice.width, lattice.height, k), "")
          << lattice.name;
    }
    ASSERT_EQ(NeighboursDifference(*store, lattice.width, lattice.height,
                                   store->trainingCount + 7),
              "")
        << lattice.name;
  }
}

// The fast tree grower against the literal one, node for node, on weights
// whose sums depend on the order they are added in.
TEST(PlaneImpurityTreeTest, TheFastGrowerGrowsTheLiteralTree) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    PlaneCaseMaker maker(seed);
    const PlaneCase plane = maker.Make(90, 60, 150);
    const std::vector<PlanePoint> points(plane.store->trainingPoints,
                                         plane.store->trainingPoints + plane.store->trainingCount);
    std::vector<double> weights = maker.Weights(static_cast<int>(points.size()));
    weights.resize(points.size());
    const int depth = maker.Uniform(0, 9);
    const int leaf = maker.Uniform(1, 4);
    const PlaneImpurityTree fast = GrowPlaneImpurityTree(points, weights, depth, leaf);
    const PlaneImpurityTree literal = reference::GrowPlaneImpurityTree(points, weights, depth, leaf);
    ASSERT_EQ(fast.nodes.size(), literal.nodes.size()) << plane.description << " seed " << seed;
    for (size_t n = 0; n < fast.nodes.size(); ++n) {
      const PlaneImpurityNode& a = fast.nodes[n];
      const PlaneImpurityNode& b = literal.nodes[n];
      ASSERT_TRUE(a.axis == b.axis && a.threshold == b.threshold && a.left == b.left &&
                  a.right == b.right && a.type == b.type)
          << plane.description << " seed " << seed << " node " << n;
    }
  }
}

// The fast tree and boosting rows paint the literal ones' cells, boosting
// after every round too.
TEST(PlaneImpurityTreeTest, TheFastRowsPaintAsTheLiteralOnes) {
  const auto sameRun = [](const PlaneClassifierRow& row, const PlaneCase& plane) {
    std::vector<ClassGrid> shown[2];
    ClassGrid grids[2];
    for (int literal = 0; literal < 2; ++literal) {
      grids[literal].Resize(plane.width, plane.height);
      auto classifier = literal ? row.makeLiteral() : MakePlaneClassifier(row);
      std::vector<int> values;
      for (const PlaneParameter& parameter : row.parameters) values.push_back(parameter.value);
      classifier->SetParameters(values);
      classifier->Fill(*plane.store, grids[literal],
                       [&] { shown[literal].push_back(grids[literal]); });
    }
    ASSERT_EQ(shown[0].size(), shown[1].size()) << row.batchWord << " " << plane.description;
    for (size_t t = 0; t < shown[0].size(); ++t) {
      ASSERT_TRUE(shown[0][t].Cells() == shown[1][t].Cells())
          << row.batchWord << " after round " << t << ", " << plane.description;
    }
    ASSERT_TRUE(grids[0].Cells() == grids[1].Cells()) << row.batchWord << " " << plane.description;
  };
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    PlaneCaseMaker maker(seed);
    const PlaneCase plane = seed % 4 == 0 ? maker.MakeSlanted() : maker.Make(90, 60, 150);
    sameRun(RowOf("cart", {maker.Uniform(1, 12), maker.Uniform(1, 5)}), plane);
    sameRun(RowOf("adaboost", {maker.Uniform(1, 60), maker.Uniform(1, 4)}), plane);
  }
}

// Left half type 1, right half type 2, and a third type in a corner.
std::unique_ptr<PointStore> ThreeRegions() {
  auto store = std::make_unique<PointStore>();
  store->ClearPoints();
  for (int y = 0; y < 20; y += 3) {
    for (int x = 0; x < 40; x += 3) store->AddPoint(x < 20 ? 1 : y < 10 && x >= 30 ? 3 : 2, x, y);
  }
  return store;
}

int Misses(const ClassGrid& grid, const PointStore& points) {
  int misses = 0;
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    misses += grid.At(p.x, p.y) != p.type ? 1 : 0;
  }
  return misses;
}

TEST(PlaneImpurityTreeTest, KnownPlanes) {
  const auto store = ThreeRegions();
  EXPECT_EQ(Misses(FillOf(RowOf("cart"), *store, 40, 20), *store), 0);
  EXPECT_EQ(Misses(FillOf(RowOf("adaboost", {20, 2}), *store, 40, 20), *store), 0);
  // The first cut parts types 1 and 2 where the points right of the gap
  // between x = 18 and x = 21 begin.
  std::vector<PlanePoint> points(store->trainingPoints,
                                 store->trainingPoints + store->trainingCount);
  const PlaneImpurityTree stump =
      GrowPlaneImpurityTree(points, std::vector<double>(points.size(), 1.0), 1, 1);
  ASSERT_EQ(stump.nodes.size(), 3u);
  EXPECT_EQ(stump.nodes[0].axis, 0);
  EXPECT_EQ(stump.nodes[0].threshold, 21);
  // One type everywhere, and no points at all.
  auto one = std::make_unique<PointStore>();
  one->ClearPoints();
  one->AddPoint(2, 5, 5);
  one->AddPoint(2, 9, 1);
  const auto empty = std::make_unique<PointStore>();
  empty->ClearPoints();
  for (const char* word : {"cart", "adaboost", "knn"}) {
    const ClassGrid grid = FillOf(RowOf(word), *one, 12, 8);
    EXPECT_EQ(grid.At(0, 0), 2) << word;
    EXPECT_EQ(grid.At(11, 7), 2) << word;
    EXPECT_EQ(FillOf(RowOf(word), *empty, 12, 8).At(3, 3), 0) << word;
  }
}

TEST(PlaneMultiClassBoostingTest, PaintsAfterEachRoundAndStopsAtTheBound) {
  const auto store = ThreeRegions();
  int rounds = 0;
  FillOf(RowOf("adaboost", {3, 1}), *store, 40, 20, &rounds);
  EXPECT_EQ(rounds, 3);
  // Two types that no cut tells apart: the first round answers the more
  // frequent type with error 1/3, below the bound 1/2; the second, on the
  // weights it leaves (1/2 each), reaches it and ends the run.
  auto blind = std::make_unique<PointStore>();
  blind->ClearPoints();
  blind->AddPoint(1, 4, 4);
  blind->AddPoint(1, 4, 4);
  blind->AddPoint(2, 4, 4);
  const ClassGrid grid = FillOf(RowOf("adaboost", {10, 2}), *blind, 8, 8, &rounds);
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(grid.At(7, 7), 1);
}

TEST(PlaneRowsOnRequestTest, TheRunsTableHoldsThemOnlyWhenTheCommandLineNamesOne) {
  const auto parse = [](std::vector<const char*> args, BatchArguments* arguments,
                        std::string* problem) {
    args.insert(args.begin(), "vorlix-batch");
    return ParseBatchArguments(static_cast<int>(args.size()), args.data(), arguments, problem);
  };
  BatchArguments plain;
  std::string problem;
  ASSERT_TRUE(parse({"nn", "boost", "test"}, &plain, &problem)) << problem;
  EXPECT_EQ(ClassifiersOfRun(plain).size(), StandardClassifiers().size());
  BatchArguments named;
  ASSERT_TRUE(parse({"--param", "cart.depth=3", "--param", "knn.k=9", "nn"}, &named, &problem))
      << problem;
  const PlaneClassifierTable table = ClassifiersOfRun(named);
  ASSERT_EQ(table.size(), AllPlaneClassifiers().size());
  EXPECT_EQ(FindClassifier(table, "knn")->parameters[0].value, 9);
  EXPECT_EQ(FindClassifier(table, "cart")->parameters[0].value, 3);
  EXPECT_EQ(FindClassifier(table, "cart")->parameters[1].value, 2);
  for (const auto& [args, reason] : std::vector<std::pair<std::vector<const char*>, std::string>>{
           {{"--param", "knn.k=0", "knn"}, "knn.k needs a number from 1 to 1000: 0"},
           {{"--param", "knn.k=x", "knn"}, "knn.k needs a number from 1 to 1000: x"},
           {{"--param", "knn", "knn"}, "malformed parameter (WORD.KEY=VALUE): knn"},
           {{"--param", "nn.k=1", "knn"}, "nn has no parameter k"},
           {{"--param", "svm.c=1", "knn"}, "no classifier is called svm"},
           {{"--param"}, "--param needs a value"}}) {
    BatchArguments arguments;
    EXPECT_FALSE(parse(args, &arguments, &problem)) << reason;
    EXPECT_EQ(problem, reason);
  }
}

TEST(PlaneRowsOnRequestTest, TheManualPageNamesEveryRowAndParameter) {
  const std::string manual = ReadFileBytes(VORLIX_SAMPLES_DIR "/../../packaging/man/vorlix-batch.1");
  ASSERT_FALSE(manual.empty());
  for (const PlaneClassifierRow& row : AllPlaneClassifiers()) {
    const std::string word = row.batchWord;
    EXPECT_TRUE(manual.find(".B " + word + "\n") != std::string::npos ||
                manual.find(" " + word + " ") != std::string::npos)
        << word;
    for (const PlaneParameter& parameter : row.parameters) {
      EXPECT_NE(manual.find(word + "." + parameter.key), std::string::npos)
          << word << "." << parameter.key;
    }
  }
}

// The window's manual page names each row beyond the standard ones as its
// menu entry does, and each of their sliders.
TEST(PlaneRowsOnRequestTest, TheWindowsManualPageNamesEveryRowOnRequestAndSlider) {
  const std::string manual = ReadFileBytes(VORLIX_SAMPLES_DIR "/../../packaging/man/vorlix.1");
  ASSERT_FALSE(manual.empty());
  const PlaneClassifierTable& all = AllPlaneClassifiers();
  for (size_t row = StandardClassifiers().size(); row < all.size(); ++row) {
    EXPECT_NE(manual.find(std::string(".B ") + all[row].panelTitle + "\n"), std::string::npos)
        << all[row].panelTitle;
    for (const PlaneParameter& parameter : all[row].parameters) {
      const std::string slider = std::string(all[row].batchWord) + "." + parameter.key;
      EXPECT_NE(manual.find(slider), std::string::npos) << slider;
    }
  }
}

}  // namespace
