// SPDX-License-Identifier: BSD-3-Clause
// The plane's views beside the classifiers: a click with every classifier's
// panel side by side (the runs and the drawing, no GL frame), what the curve
// and the shades add to a boosting run, and the other classifiers' shades.
// Prints a table of the figures and ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/ui/core/side_by_side.h"

namespace {

struct Plane {
  std::string name;
  int width;
  int height;
  std::shared_ptr<PointStore> points;
};

// Two classes on either side of a wavy line, a quarter of them held out as
// test points; the same on every run.
std::shared_ptr<PointStore> Wavy(int width, int height, int count) {
  auto store = std::make_shared<PointStore>();
  store->ClearPoints();
  std::mt19937 rng(static_cast<uint32_t>(width + count));
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(rng() % static_cast<uint32_t>(width - 20));
    const int y = static_cast<int>(rng() % static_cast<uint32_t>(height - 20));
    const uint8_t type = y > height / 2 + (x % 200 - 100) ? 1 : 2;
    if (i % 4 == 0) {
      store->AddTestPoint(type, x, y);
    } else {
      store->AddPoint(type, x, y);
    }
  }
  return store;
}

std::shared_ptr<PointStore> Sample(const std::string& name) {
  auto store = std::make_shared<PointStore>();
  store->ClearPoints();
  TrainingSetReader reader;
  if (!reader.Open(std::string(SAMPLE_PLANE_DIR) + "/" + name) || !reader.ReadHeader()) {
    return store;
  }
  PlanePoint point;
  while (reader.ReadPoint(&point) == PointLineResult::Point) {
    store->AddPoint(point.type, point.x, point.y);
  }
  return store;
}

std::map<std::string, double> seconds;

double Timed(benchmark::State& state, const std::function<void()>& once,
             const std::function<void()>& between = {}) {
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    if (between) between();
    const auto start = std::chrono::steady_clock::now();
    once();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  return total / runs;
}

// A click: one training point more or fewer, then every panel brought up to
// date, as the window's repaint does before its frame.
void BM_SideBySideClick(benchmark::State& state, const Plane* plane) {
  SideBySide panels;
  PointStore& points = *plane->points;
  panels.Update(points, plane->width, plane->height);
  bool added = false;
  seconds["click " + plane->name] = Timed(
      state, [&] { panels.Update(points, plane->width, plane->height); },
      [&] {
        if (added) {
          --points.trainingCount;
        } else {
          points.AddPoint(1, plane->width / 3, plane->height / 3);
        }
        added = !added;
      });
  if (added) --points.trainingCount;
}

// Boosting alone, through the classifier interface (which keeps the trees
// and the curve), and that with the shades of its margin worked out, taken
// in turn within each iteration so that the machine's load weighs on the
// three alike.
void BM_Boosting(benchmark::State& state, const Plane* plane) {
  ClassGrid grid;
  grid.Resize(plane->width, plane->height);
  const auto outcome = std::make_unique<BoostingOutcome>();
  const auto classifier = FindClassifier(StandardClassifiers(), "boost")->makeFast();
  std::vector<uint8_t> shades;
  double totals[3] = {0, 0, 0};
  int runs = 0;
  for (auto _ : state) {
    for (int way = 0; way < 3; ++way) {
      grid.Clear();
      const auto start = std::chrono::steady_clock::now();
      if (way == 0) {
        Boost(*plane->points, grid, *outcome, [] {});
      } else {
        classifier->Fill(*plane->points, grid, [] {});
        if (way == 2) classifier->Shades(shades);
      }
      totals[way] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ++runs;
  }
  seconds["boost " + plane->name] = totals[0] / runs;
  seconds["curve " + plane->name] = totals[1] / runs;
  seconds["shaded " + plane->name] = totals[2] / runs;
}

// The shades of the one-neighbour fill and of the tree, which the plane
// works out only while shading is on.
void BM_Shades(benchmark::State& state, const Plane* plane, const char* word) {
  ClassGrid grid;
  grid.Resize(plane->width, plane->height);
  const auto classifier = FindClassifier(StandardClassifiers(), word)->makeFast();
  classifier->Fill(*plane->points, grid, [] {});
  std::vector<uint8_t> shades;
  seconds[std::string(word) + " shades " + plane->name] =
      Timed(state, [&] { classifier->Shades(shades); });
}

std::string Milliseconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
  return text;
}

void PrintTable(const std::vector<Plane>& planes) {
  std::printf("\n%-26s %12s %11s %11s %7s %11s %7s %11s %11s\n", "plane", "side by side",
              "boosting", "with curve", "ratio", "and shades", "ratio", "nn shades",
              "tree shades");
  for (const Plane& plane : planes) {
    const double boost = seconds["boost " + plane.name];
    const double curve = seconds["curve " + plane.name];
    const double shaded = seconds["shaded " + plane.name];
    std::printf("%-26s %12s %11s %11s %6.3fx %11s %6.3fx %11s %11s\n", plane.name.c_str(),
                Milliseconds(seconds["click " + plane.name]).c_str(),
                Milliseconds(boost).c_str(), Milliseconds(curve).c_str(), curve / boost,
                Milliseconds(shaded).c_str(), shaded / boost,
                Milliseconds(seconds["nn shades " + plane.name]).c_str(),
                Milliseconds(seconds["tree shades " + plane.name]).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Plane> planes = {
      {"584x243 half_moons (300)", 584, 243, Sample("half_moons.vxt")},
      {"584x243 300 points", 584, 243, Wavy(584, 243, 400)},
      {"1920x1080 10000 points", 1920, 1080, Wavy(1920, 1080, 13333)},
  };
  for (const Plane& plane : planes) {
    benchmark::RegisterBenchmark(("side by side click/" + plane.name).c_str(), BM_SideBySideClick,
                                 &plane)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("boosting three ways/" + plane.name).c_str(), BM_Boosting,
                                 &plane)
        ->Unit(benchmark::kMillisecond);
    for (const char* word : {"nn", "tree"}) {
      benchmark::RegisterBenchmark((std::string(word) + " shades/" + plane.name).c_str(),
                                   BM_Shades, &plane, word)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable(planes);
  return 0;
}
