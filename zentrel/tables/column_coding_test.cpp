// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/column_coding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

// Checks that BinCutPoints returns the same cut points as BinCutPointsReference. Each case draws
// one number per row, ManyNumbers wraps them as a column without texts, and both functions then
// get that same column, row count and bin count. The generators aim at what a faster method could
// get wrong: missing values, ties, zeros of both signs, extreme magnitudes and very narrow ranges.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A CSV column of more different numbers than it keeps texts for, as the
// reader leaves it: one number per row, NaN where missing.
TableColumn ManyNumbers(const std::vector<double>& numbers) {
  TableColumn column;
  column.name = "x";
  column.manyValues = true;
  column.numbers = numbers;
  return column;
}

// One kind of column. `draw` is called once per row and takes the generator by reference, so
// successive rows continue one random sequence.
struct Drawn {
  const char* what;
  int rows;
  std::function<double(std::mt19937&)> draw;
};

TEST(ColumnCodingTest, CutPointsAreTheLiteralOnesOnEveryKindOfColumn) {
  const auto uniform = [](double low, double high) {
    return [=](std::mt19937& rng) { return std::uniform_real_distribution<double>(low, high)(rng); };
  };
  const std::vector<Drawn> cases = {
      {"three decimals in 0 to 100", 100000,
       [](std::mt19937& rng) { return static_cast<int>(rng() % 100000) / 1000.0; }},
      {"a tenth missing", 20000,
       [](std::mt19937& rng) { return rng() % 10 == 0 ? kNaN : static_cast<double>(rng() % 5000); }},
      {"nearly all missing", 5000,
       [](std::mt19937& rng) { return rng() % 500 == 0 ? static_cast<double>(rng()) : kNaN; }},
      {"all missing", 300, [](std::mt19937&) { return kNaN; }},
      {"both signs", 30000, uniform(-1e6, 1e6)},
      {"a narrow range far from 0", 30000,
       [](std::mt19937& rng) { return 1e9 + static_cast<int>(rng() % 100000) * 1e-6; }},
      {"outliers at the ends of the doubles", 30000,
       [](std::mt19937& rng) {
         // About one row in a hundred is a huge number of either sign and one in a hundred a tiny
         // positive one; the rest lie between 0 and 999/7, about 142.7, so nearly all rows crowd
         // into a minute part of the range.
         const unsigned pick = rng() % 100;
         if (pick == 0) return rng() % 2 == 0 ? 1.7e308 : -1.7e308;
         if (pick == 1) return 4.9e-324;
         return static_cast<double>(rng() % 1000) / 7.0;
       }},
      {"zeros of both signs and few others", 20000,
       [](std::mt19937& rng) {
         const unsigned pick = rng() % 4;
         return pick == 0 ? -0.0 : pick == 1 ? 0.0 : static_cast<double>(rng() % 200) - 100;
       }},
      {"one value in most rows", 20000,
       [](std::mt19937& rng) { return rng() % 20 == 0 ? static_cast<double>(rng() % 1000) : 42.0; }},
      {"a long tail", 50000,
       [](std::mt19937& rng) { return std::exp(std::normal_distribution<double>(0, 8)(rng)); }},
      {"few rows", 120, uniform(0, 1)},
  };
  for (const Drawn& drawn : cases) {
    for (const int bins : {9, 10, 2}) {
      // Seeding from the row and bin counts repeats the same numbers on every run, so a failing
      // case can be run again.
      std::mt19937 rng(static_cast<uint32_t>(drawn.rows + bins));
      std::vector<double> numbers;
      for (int r = 0; r < drawn.rows; ++r) numbers.push_back(drawn.draw(rng));
      const TableColumn column = ManyNumbers(numbers);
      const std::vector<double> literal = BinCutPointsReference(column, drawn.rows, bins);
      const std::vector<double> fast = BinCutPoints(column, drawn.rows, bins);
      // Vectors compare element by element with ==: no tolerance is allowed, but -0.0 and 0.0
      // count as equal, and a NaN cut point would fail.
      EXPECT_EQ(fast, literal) << drawn.what << ", " << bins << " bins";
    }
  }
}

}  // namespace
