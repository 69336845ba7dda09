// Speed and memory of the plane classifiers on the sample training sets,
// on the plane of the window's first size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/classifiers/plane_nearest_neighbour.h"
#include "vorlix/points/point_store.h"
#include "vorlix/points/training_set_file.h"

namespace {

constexpr int kPlaneWidth = 584;
constexpr int kPlaneHeight = 243;

std::unique_ptr<PointStore> LoadSet(const std::string& name) {
  auto store = std::make_unique<PointStore>();
  store->ClearPoints();
  TrainingSetReader reader;
  if (!reader.Open(std::string(SAMPLE_PLANE_DIR) + "/" + name + ".txt") || !reader.ReadHeader()) {
    return store;
  }
  PlanePoint point;
  while (reader.ReadPoint(&point) == PointLineResult::Point) {
    store->AddPoint(point.type, point.x, point.y);
  }
  return store;
}

ClassGrid Plane() {
  ClassGrid grid;
  grid.Resize(kPlaneWidth, kPlaneHeight);
  return grid;
}

void BM_NearestNeighbour(benchmark::State& state, const std::string& name) {
  const auto points = LoadSet(name);
  ClassGrid grid = Plane();
  for (auto _ : state) FillNearestNeighbour(*points, grid);
  state.counters["points"] = points->trainingCount;
  state.counters["pixel_distances_per_s"] = benchmark::Counter(
      1.0 * kPlaneWidth * kPlaneHeight * points->trainingCount,
      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Tree(benchmark::State& state, const std::string& name) {
  const auto points = LoadSet(name);
  ClassGrid grid = Plane();
  for (auto _ : state) {
    grid.Clear();
    FillClassificationTree(*points, grid);
  }
  state.counters["points"] = points->trainingCount;
}

// Boosting's time and the heap it holds at its peak, against the 400 whole
// grids that a run keeping every iteration's grid until the vote would hold.
void BM_Boosting(benchmark::State& state, const std::string& name) {
  const auto points = LoadSet(name);
  ClassGrid grid = Plane();
  auto outcome = std::make_unique<BoostingOutcome>();
  size_t peak = 0;
  for (auto _ : state) {
    grid.Clear();
    const size_t before = HeapBytesNow();
    ResetHeapPeak();
    Boost(*points, grid, *outcome, [] {});
    peak = HeapBytesPeak() - before;
  }
  int iterations = 0;
  while (iterations < MAX_ITERATIONS && outcome->classifierWeight[iterations] > 0) ++iterations;
  const double allGrids = 1.0 * MAX_ITERATIONS * kPlaneWidth * kPlaneHeight;
  state.counters["points"] = points->trainingCount;
  state.counters["voting_trees"] = iterations;
  state.counters["peak_heap_MB"] = peak / 1e6;
  state.counters["peak_vs_400_grids"] = peak / allGrids;
}

void RegisterAll() {
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_PLANE_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem();
    benchmark::RegisterBenchmark(("NearestNeighbour/" + name).c_str(), BM_NearestNeighbour, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Tree/" + name).c_str(), BM_Tree, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Boosting/" + name).c_str(), BM_Boosting, name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
