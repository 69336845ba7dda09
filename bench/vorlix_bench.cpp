// SPDX-License-Identifier: BSD-3-Clause
// Speed and memory of the plane commands, the literal code against the fast
// one: the one-neighbour fill, the tree, boosting, the test split and the rows
// on request (k nearest neighbours, the impurity tree, multi-class boosting,
// with their first parameter values), on the
// window's first plane (584 x 243) and a full-screen one (1920 x 1080) with
// 100 to 10,000 points, and on the sample training sets. After the figures of
// each run, a table gives for every command and plane the literal time, the
// fast time, their ratio and the peak heap of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "shared/local_clock.h"
#include "vorlix/classifiers/grid_tree.h"
#include "vorlix/classifiers/grid_tree_reference.h"
#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/classifiers/plane_boosting_reference.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_nearest_neighbour.h"
#include "vorlix/classifiers/plane_nearest_neighbour_reference.h"
#include "vorlix/points/point_store.h"
#include "vorlix/points/point_store_reference.h"
#include "vorlix/points/training_set_file.h"

namespace {

// The literal code is run once where it takes more than a tenth of a second,
// and not at all where it would take longer than this (both estimated from
// its operation count).
constexpr double LITERAL_LIMIT_SECONDS = 30;
constexpr double LITERAL_ONCE_SECONDS = 0.1;

struct Plane {
  std::string name;  // as the table shows it
  int width;
  int height;
  std::shared_ptr<PointStore> points;
};

// Squares of 96 pixels in alternating classes, 20 pixels clear of the right
// and bottom edges, as in the checkerboard sample; the same on every run.
std::shared_ptr<PointStore> Checkerboard(int width, int height, int count) {
  auto store = std::make_shared<PointStore>();
  store->ClearPoints();
  std::mt19937 rng(static_cast<uint32_t>(width * 7 + count));
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(rng() % static_cast<uint32_t>(width - 20));
    const int y = static_cast<int>(rng() % static_cast<uint32_t>(height - 20));
    store->AddPoint((x / 96 + y / 96) % 2 == 0 ? 1 : 2, x, y);
  }
  return store;
}

std::shared_ptr<PointStore> LoadSample(const std::string& path) {
  auto store = std::make_shared<PointStore>();
  store->ClearPoints();
  TrainingSetReader reader;
  if (!reader.Open(path) || !reader.ReadHeader()) return store;
  PlanePoint point;
  while (reader.ReadPoint(&point) == PointLineResult::Point) {
    store->AddPoint(point.type, point.x, point.y);
  }
  return store;
}

std::vector<Plane> Planes() {
  std::vector<Plane> planes;
  for (const auto& [width, height] : {std::pair(584, 243), std::pair(1920, 1080)}) {
    for (const int count : {100, 300, 1000, 10000}) {
      if (count == 300 && width != 584) continue;
      planes.push_back(Plane{std::to_string(width) + "x" + std::to_string(height) + " " +
                                 std::to_string(count) + " points",
                             width, height, Checkerboard(width, height, count)});
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_PLANE_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    planes.push_back(Plane{"584x243 " + entry.path().stem().string(), 584, 243,
                           LoadSample(entry.path().string())});
  }
  return planes;
}

// One command on one plane, run either way.
struct Command {
  std::string name;
  // Runs the command once on the plane, the literal code or the fast one.
  void (*run)(const Plane& plane, bool literal, ClassGrid& grid);
  // The literal code's work in rough operations, for the time limit.
  double (*literalWork)(const Plane& plane);
};

void RunNearestNeighbour(const Plane& plane, bool literal, ClassGrid& grid) {
  literal ? reference::FillNearestNeighbour(*plane.points, grid)
          : FillNearestNeighbour(*plane.points, grid);
}

void RunTree(const Plane& plane, bool literal, ClassGrid& grid) {
  grid.Clear();
  literal ? reference::FillClassificationTree(*plane.points, grid)
          : FillClassificationTree(*plane.points, grid);
}

// The iterations of the last boosting run, for its counters.
int lastBoostingIterations = 0;

void RunBoosting(const Plane& plane, bool literal, ClassGrid& grid) {
  grid.Clear();
  auto outcome = std::make_unique<BoostingOutcome>();
  int iterations = 0;
  const auto counted = [&iterations] { ++iterations; };
  literal ? reference::Boost(*plane.points, grid, *outcome, counted)
          : Boost(*plane.points, grid, *outcome, counted);
  lastBoostingIterations = iterations;
}

// The make-test-points command on the store: the last draw's test points go
// back, and a quarter is drawn again.
void RunTestSplit(const Plane& plane, bool literal, ClassGrid&) {
  static const FrozenClock clock(LocalTime{2005, 3, 14, 9, 5, 7, 42});
  static CRandomPicker picker(clock);
  PointStore& store = *plane.points;
  if (literal) {
    reference::ReturnTestPoints(store);
    reference::MakeTestPoints(store, TEST_PERCENT, picker);
  } else {
    store.ReturnTestPoints();
    store.MakeTestPoints(TEST_PERCENT, picker);
  }
}

// A row on request with its first values (or its first parameter at
// `first`), its fast classifier or its literal one.
void RunRow(const char* word, const Plane& plane, bool literal, ClassGrid& grid, int first = 0) {
  const PlaneClassifierRow& row = *FindClassifier(AllPlaneClassifiers(), word);
  std::unique_ptr<PlaneClassifier> classifier = literal ? row.makeLiteral() : row.makeFast();
  std::vector<int> values;
  for (const PlaneParameter& parameter : row.parameters) values.push_back(parameter.value);
  if (first > 0) values[0] = first;
  classifier->SetParameters(values);
  grid.Clear();
  classifier->Fill(*plane.points, grid, [] {});
}

double Cells(const Plane& plane) { return 1.0 * plane.width * plane.height; }
double Count(const Plane& plane) { return plane.points->trainingCount; }

const Command COMMANDS[] = {
    {"one-neighbour", RunNearestNeighbour,
     [](const Plane& p) { return Cells(p) * Count(p) * 2.0; }},
    // Every candidate of every region paints its region and walks every point.
    {"tree", RunTree, [](const Plane& p) { return 60.0 * (Cells(p) + 2.0 * Count(p)) * 0.5; }},
    {"boosting", RunBoosting,
     [](const Plane& p) { return 400.0 * 60.0 * (Cells(p) + 2.0 * Count(p)) * 0.5; }},
    {"test split", RunTestSplit, [](const Plane& p) { return Count(p) * Count(p); }},
    {"knn k=5", [](const Plane& p, bool literal, ClassGrid& g) { RunRow("knn", p, literal, g); },
     [](const Plane& p) { return Cells(p) * Count(p) * 3.0; }},
    // The slider's far end.
    {"knn k=1000",
     [](const Plane& p, bool literal, ClassGrid& g) { RunRow("knn", p, literal, g, 1000); },
     [](const Plane& p) { return Cells(p) * Count(p) * 3.0; }},
    {"cart", [](const Plane& p, bool literal, ClassGrid& g) { RunRow("cart", p, literal, g); },
     [](const Plane& p) { return Cells(p) * 10.0 + Count(p) * 3000.0; }},
    {"adaboost", [](const Plane& p, bool literal, ClassGrid& g) { RunRow("adaboost", p, literal, g); },
     [](const Plane& p) { return 50.0 * (Cells(p) * 12.0 + Count(p) * 1500.0); }},
};

// Roughly a billion such operations a second.
bool LiteralTooSlow(const Command& command, const Plane& plane) {
  return command.literalWork(plane) / 1e9 > LITERAL_LIMIT_SECONDS;
}

struct Figures {
  double seconds = -1;  // per run; -1 = not run
  double peakBytes = 0;
  int iterations = 0;   // boosting only
};
// (command, plane) -> figures of the literal and the fast code.
std::map<std::pair<std::string, std::string>, std::pair<Figures, Figures>> table;

void BM_Command(benchmark::State& state, const Command* command, const Plane* plane,
                bool literal) {
  ClassGrid grid;
  grid.Resize(plane->width, plane->height);
  size_t peak = 0;
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const size_t runPeak = HeapPeakOf([&] {
      const auto start = std::chrono::steady_clock::now();
      command->run(*plane, literal, grid);
      total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    ++runs;
    peak = std::max(peak, runPeak);
  }
  Figures& figures = literal ? table[{command->name, plane->name}].first
                             : table[{command->name, plane->name}].second;
  figures.seconds = total / runs;
  figures.peakBytes = static_cast<double>(peak);
  state.counters["points"] = Count(*plane);
  state.counters["peak_heap_MB"] = peak / 1e6;
  if (command->run == RunBoosting) {
    figures.iterations = lastBoostingIterations;
    state.counters["iterations"] = lastBoostingIterations;
  }
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.01 ? "%.3f ms" : "%.1f ms", seconds * 1e3);
  return text;
}

std::string Megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MB", bytes / 1e6);
  return text;
}

void PrintTable(const std::vector<Plane>& planes) {
  std::printf("\n%-14s %-24s %12s %12s %10s %14s %14s  %s\n", "command", "plane", "literal",
              "fast", "ratio", "literal heap", "fast heap", "notes");
  for (const Command& command : COMMANDS) {
    for (const Plane& plane : planes) {
      const auto found = table.find({command.name, plane.name});
      if (found == table.end()) continue;
      const auto& [literal, fast] = found->second;
      std::string notes;
      if (command.run == RunBoosting) {
        notes = std::to_string(fast.iterations) + " iterations, " +
                Milliseconds(fast.seconds / std::max(fast.iterations, 1) * 400) +
                " for 400 at this pace";
      }
      if (literal.seconds < 0) {
        char skipped[64] = "literal not run";
        if (LiteralTooSlow(command, plane)) {
          std::snprintf(skipped, sizeof skipped, "literal skipped, would take about %.0f s",
                        command.literalWork(plane) / 1e9);
        }
        std::printf("%-14s %-24s %12s %12s %10s %14s %14s  %s%s%s\n", command.name.c_str(),
                    plane.name.c_str(), "-", Milliseconds(fast.seconds).c_str(), "-", "-",
                    Megabytes(fast.peakBytes).c_str(), skipped, notes.empty() ? "" : "; ",
                    notes.c_str());
        continue;
      }
      std::printf("%-14s %-24s %12s %12s %9.0fx %14s %14s  %s\n", command.name.c_str(),
                  plane.name.c_str(), Milliseconds(literal.seconds).c_str(),
                  Milliseconds(fast.seconds).c_str(), literal.seconds / fast.seconds,
                  Megabytes(literal.peakBytes).c_str(), Megabytes(fast.peakBytes).c_str(),
                  notes.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Plane> planes = Planes();
  for (const Command& command : COMMANDS) {
    for (const Plane& plane : planes) {
      const std::string name = command.name + "/" + plane.name;
      if (!LiteralTooSlow(command, plane)) {
        auto* literal = benchmark::RegisterBenchmark(("literal " + name).c_str(), BM_Command,
                                                     &command, &plane, true);
        literal->Unit(benchmark::kMillisecond);
        if (command.literalWork(plane) / 1e9 > LITERAL_ONCE_SECONDS) literal->Iterations(1);
      }
      benchmark::RegisterBenchmark(("fast " + name).c_str(), BM_Command, &command, &plane, false)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable(planes);
  return 0;
}
