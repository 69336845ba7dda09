// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Generated planes for the tests that hold the fast classifiers against the
// literal ones: duplicates, points off the plane and two billion pixels away,
// types other than 1 and 2, single classes, empty sets, points on the
// 75-pixel lines, crowds, and weights that make near-ties.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

struct PlaneCase {
  int width = 0;
  int height = 0;
  std::unique_ptr<PointStore> store = std::make_unique<PointStore>();
  std::string description;
};

class PlaneCaseMaker {
 public:
  explicit PlaneCaseMaker(uint32_t seed) : rng(seed) {}

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

  PlaneCase Make(int maxWidth, int maxHeight, int maxPoints) {
    PlaneCase plane;
    plane.width = Chance(0.05) ? Uniform(0, 4) : Uniform(1, maxWidth);
    plane.height = Chance(0.05) ? Uniform(0, 4) : Uniform(1, maxHeight);
    const int count = Chance(0.08) ? 0 : Uniform(1, maxPoints);
    const bool oneClass = Chance(0.1);
    const bool onLines = Chance(0.2);
    // Classes on either side of a slanted line, which boosting takes many
    // trees to follow.
    const bool slanted = Chance(0.4);
    // A crowd: every point within a small box somewhere near the plane.
    const bool crowd = Chance(0.15);
    const int crowdX = Uniform(-60, plane.width + 60);
    const int crowdY = Uniform(-60, plane.height + 60);
    PointStore& store = *plane.store;
    store.ClearPoints();
    for (int i = 0; i < count; ++i) {
      int x = Uniform(0, std::max(plane.width - 1, 0));
      int y = Uniform(0, std::max(plane.height - 1, 0));
      const int kind = Uniform(0, 99);
      if (crowd) {
        x = crowdX + Uniform(0, 12);
        y = crowdY + Uniform(0, 8);
      } else if (kind < 15 && store.trainingCount > 0) {
        const PlanePoint& earlier = store.trainingPoints[Uniform(0, store.trainingCount - 1)];
        x = earlier.x;
        y = earlier.y;
      } else if (kind < 25) {
        x = Uniform(-80, plane.width + 80);
        y = Uniform(-80, plane.height + 80);
      } else if (kind < 28) {
        const int32_t far[] = {INT32_MIN, INT32_MAX, -1000000000, 1000000000, 3};
        x = far[Uniform(0, 4)];
        y = far[Uniform(0, 4)];
      } else if (onLines && kind < 60) {
        x = 75 * Uniform(0, plane.width / 75) + Uniform(-1, 1);
        y = 75 * Uniform(0, plane.height / 75) + Uniform(-1, 1);
      }
      uint8_t type = static_cast<uint8_t>(Uniform(1, 2));
      if (slanted) type = 3 * int64_t{x} + 5 * int64_t{y} < 3 * plane.width ? 1 : 2;
      const int typeKind = Uniform(0, 99);
      if (oneClass) {
        type = 2;
      } else if (typeKind < 4) {
        type = 0;
      } else if (typeKind < 7) {
        type = 7;
      }
      store.AddPoint(type, x, y);
    }
    plane.description = std::to_string(plane.width) + "x" + std::to_string(plane.height) +
                        " with " + std::to_string(count) + " points" +
                        (crowd ? ", crowded" : "") + (oneClass ? ", one class" : "") +
                        (onLines ? ", on the lines" : "") + (slanted ? ", slanted" : "");
    return plane;
  }

  // Points on either side of a slanted line with a little noise, on planes
  // of a few blocks: boosting grows tens to hundreds of trees on them.
  PlaneCase MakeSlanted() {
    PlaneCase plane;
    plane.width = Uniform(200, 380);
    plane.height = Uniform(150, 300);
    const int count = Uniform(20, 120);
    const int64_t a = Uniform(1, 7);
    const int64_t b = Uniform(1, 7);
    const int64_t c = a * plane.width * Uniform(3, 7) / 10 + b * plane.height / 2;
    plane.store->ClearPoints();
    for (int i = 0; i < count; ++i) {
      const int x = Uniform(0, plane.width - 1);
      const int y = Uniform(0, plane.height - 1);
      uint8_t type = a * x + b * y < c ? 1 : 2;
      if (Chance(0.05)) type = static_cast<uint8_t>(3 - type);
      plane.store->AddPoint(type, x, y);
    }
    plane.description = std::to_string(plane.width) + "x" + std::to_string(plane.height) +
                        " with " + std::to_string(count) + " points about a slanted line";
    return plane;
  }

  // Weights for the training slots: equal ones, decimal fractions whose sums
  // depend on the order of adding (0.1 + 0.2 + 0.3 is not 0.3 + 0.2 + 0.1),
  // or arbitrary ones.
  std::vector<double> Weights(int count) {
    std::vector<double> weights(static_cast<size_t>(std::max(count, 1)), 0.0);
    const int style = Uniform(0, 2);
    for (double& w : weights) {
      if (style == 0) {
        w = 1.0 / count;
      } else if (style == 1) {
        w = 0.1 * Uniform(1, 7);
      } else {
        w = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
      }
    }
    return weights;
  }

  // A grid of the plane's size with arbitrary cells: 0, 1, 2 and others.
  ClassGrid Scribbled(int width, int height) {
    ClassGrid grid;
    grid.Resize(width, height);
    const uint8_t values[] = {0, 1, 2, 7, 9};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) grid.Set(x, y, values[Uniform(0, 4)]);
    }
    return grid;
  }

 private:
  std::mt19937 rng;
};
