// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/tables/plane_import.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "shared/file_calls.h"
#include "shared/tables/table_file.h"
#include "shared/text_file.h"
#include "vorlix/points/point_store.h"
#include "vorlix/points/training_set_file.h"

namespace {

// A training point further right or down than this inside the plane makes
// the window grow (FitWindowToPoints); imported points stay clear of it.
constexpr int kGrowRoom = 20;
// The rows a table may have; the plane keeps POINT_CAPACITY of them.
constexpr int kMaxRows = 100000000;

std::string Quoted(const std::string& name) { return QuotedText(name); }

// "no column is named X", with the names there are to choose from.
std::string NoColumnNamed(const Table& table, const std::string& tablePath,
                          const std::string& name) {
  std::string names;
  for (const TableColumn& column : table.columns) {
    names += (names.empty() ? "" : ", ") + Quoted(column.name);
  }
  return tablePath + ": no column is named " + Quoted(name) + "; the columns are " + names;
}

// The column `name` names, or the default one; -1 with *error otherwise.
int NumericColumn(const Table& table, const std::string& tablePath, const std::string& name,
                  const std::vector<int>& taken, std::string* error) {
  if (!name.empty()) {
    const int index = table.ColumnNamed(name);
    if (index < 0) {
      *error = NoColumnNamed(table, tablePath, name);
      return -1;
    }
    if (!table.columns[index].IsNumeric()) {
      *error = tablePath + ": column " + Quoted(name) + " does not hold numbers only";
      return -1;
    }
    return index;
  }
  for (int i = 0; i < static_cast<int>(table.columns.size()); ++i) {
    if (table.columns[i].IsNumeric() && std::find(taken.begin(), taken.end(), i) == taken.end()) {
      return i;
    }
  }
  *error = tablePath + ": the table has fewer than two numeric columns besides the class";
  return -1;
}

// The indexes into the class column's values of types 1 and 2.
bool PickClasses(const TableColumn& column, const std::string& tablePath,
                 const std::vector<std::string>& names, int picked[2], std::string* error) {
  if (column.manyValues) {
    *error = tablePath + ": the class column " + Quoted(column.name) + " has more than " +
             std::to_string(MAX_COLUMN_VALUES) + " values";
    return false;
  }
  // A class no row has is no class: an ARFF header may declare it.
  if (!names.empty()) {
    for (int t = 0; t < 2; ++t) {
      const auto found = std::find(column.values.begin(), column.values.end(), names[t]);
      if (found == column.values.end() || column.valueCounts[found - column.values.begin()] == 0) {
        *error = tablePath + ": no row has the class " + Quoted(names[t]);
        return false;
      }
      picked[t] = static_cast<int>(found - column.values.begin());
    }
    return true;
  }
  const auto present = std::count_if(column.valueCounts.begin(), column.valueCounts.end(),
                                     [](int count) { return count > 0; });
  if (present < 2) {
    *error = tablePath + ": the class column " + Quoted(column.name) +
             " holds fewer than two values";
    return false;
  }
  std::vector<int> order(column.values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return column.valueCounts[a] > column.valueCounts[b];
  });
  picked[0] = order[0];
  picked[1] = order[1];
  return true;
}

// Maps [low, high] onto the pixels [first, last], high to last; a range of
// one value onto the middle.
struct AxisScale {
  // The smallest and largest table value on the axis; both ends of the pixel range below are
  // included.
  double low, high;
  int first, last;
  int Pixel(double value) const {
    // A side too short for its margins leaves no range: a side of 20 gives first 1 and last 0, and
    // each value then maps to first.
    if (last <= first) return first;
    // With a single value the division would be 0 by 0, so the fraction is set to one half.
    // Otherwise it runs from 0 at low to 1 at high: 2.5 in 0 to 10 is 0.25, and on pixels 10 to
    // 180 that is 42.5, rounded to 43, so pixel 53.
    const double t = high > low ? (value - low) / (high - low) : 0.5;
    return first + static_cast<int>(std::lround(t * (last - first)));
  }
};

// The far end keeps the larger of margin and kGrowRoom. A side of 200 has a margin of 10 and gives
// 10 to 180; a side of 584 has a margin of 29 and gives 29 to 555.
AxisScale ScaleFor(int side, double low, double high) {
  const int margin = static_cast<int>(std::lround(side * IMPORT_MARGIN));
  return AxisScale{low, high, margin, side - std::max(margin, kGrowRoom)};
}

}  // namespace

PlaneImportOutcome ImportPlanePoints(const std::string& tablePath, int width, int height,
                                     const PlaneImportOptions& options) {
  PlaneImportOutcome outcome;
  const auto table = std::make_unique<Table>();
  std::string& error = outcome.error;
  if (!ReadTableFile(tablePath, kMaxRows, table.get(), &error)) return outcome;
  int classIndex = static_cast<int>(table->columns.size()) - 1;
  if (!options.className.empty()) classIndex = table->ColumnNamed(options.className);
  if (classIndex < 0) {
    error = NoColumnNamed(*table, tablePath, options.className);
    return outcome;
  }
  const int xIndex = NumericColumn(*table, tablePath, options.xName, {classIndex}, &error);
  if (xIndex < 0) return outcome;
  const int yIndex =
      NumericColumn(*table, tablePath, options.yName, {classIndex, xIndex}, &error);
  if (yIndex < 0) return outcome;
  // Only columns named on purpose can coincide: the defaults skip the taken ones.
  if (xIndex == yIndex || xIndex == classIndex || yIndex == classIndex) {
    const int twice = xIndex == yIndex || xIndex == classIndex ? xIndex : yIndex;
    error = tablePath + ": the column " + Quoted(table->columns[twice].name) +
            " is named twice; x, y and the class take three different columns";
    return outcome;
  }
  if (options.classes.size() == 2 && options.classes[0] == options.classes[1]) {
    error = tablePath + ": the class " + Quoted(options.classes[0]) +
            " is named twice; the plane takes two different classes";
    return outcome;
  }
  const TableColumn& classColumn = table->columns[classIndex];
  int picked[2];
  if (!PickClasses(classColumn, tablePath, options.classes, picked, &error)) return outcome;

  // How many rows become points, and the range of each axis over them.
  const auto pointOf = [&](int r) {
    const uint8_t cls = classColumn.IndexAt(r);
    return cls != MISSING_VALUE && (cls == picked[0] || cls == picked[1]) &&
           !std::isnan(table->columns[xIndex].NumberAt(r)) &&
           !std::isnan(table->columns[yIndex].NumberAt(r));
  };
  size_t total = 0;
  int otherClass = 0;
  int incomplete = 0;
  double low[2] = {INFINITY, INFINITY};
  double high[2] = {-INFINITY, -INFINITY};
  for (int r = 0; r < table->rowCount; ++r) {
    const uint8_t cls = classColumn.IndexAt(r);
    const double xy[2] = {table->columns[xIndex].NumberAt(r), table->columns[yIndex].NumberAt(r)};
    if (cls == MISSING_VALUE || std::isnan(xy[0]) || std::isnan(xy[1])) {
      ++incomplete;
    } else if (cls != picked[0] && cls != picked[1]) {
      ++otherClass;
    } else {
      ++total;
      for (int a = 0; a < 2; ++a) {
        low[a] = std::min(low[a], xy[a]);
        high[a] = std::max(high[a], xy[a]);
      }
    }
  }
  if (total == 0) {
    error = tablePath + ": no row holds both numbers and one of the two classes";
    return outcome;
  }
  if (otherClass > 0) {
    outcome.messages.push_back(std::to_string(otherClass) + " rows of other classes than " +
                               Quoted(classColumn.values[picked[0]]) + " and " +
                               Quoted(classColumn.values[picked[1]]) + " were left out");
  }
  if (incomplete > 0) {
    outcome.messages.push_back(std::to_string(incomplete) +
                               " rows with a missing value were left out");
  }
  if (table->truncated) {
    outcome.messages.push_back("only the first " + std::to_string(kMaxRows) +
                               " rows of the table were read");
  }
  if (total > static_cast<size_t>(POINT_CAPACITY)) {
    outcome.messages.push_back(std::to_string(POINT_CAPACITY) + " points sampled evenly from " +
                               std::to_string(total) + " rows, as many as the plane holds");
  }
  const size_t kept = std::min(total, static_cast<size_t>(POINT_CAPACITY));
  const AxisScale xScale = ScaleFor(width, low[0], high[0]);
  const AxisScale yScale = ScaleFor(height, low[1], high[1]);
  // The rows that become points are not kept: the i-th point is the
  // (i * total / kept)-th of them, found again in a second pass.
  size_t i = 0;
  size_t seen = 0;
  for (int r = 0; r < table->rowCount && i < kept; ++r) {
    if (!pointOf(r)) continue;
    if (seen++ != i * total / kept) continue;
    ++i;
    PlanePoint point;
    point.free = 0;
    point.type = classColumn.IndexAt(r) == picked[0] ? 1 : 2;
    point.x = xScale.Pixel(table->columns[xIndex].NumberAt(r));
    // The table's y grows upwards, the plane's rows downwards.
    point.y = yScale.last + yScale.first - yScale.Pixel(table->columns[yIndex].NumberAt(r));
    outcome.points.push_back(point);
  }
  // Points that cover one another show as one: the user is told how many.
  std::vector<std::pair<int32_t, int32_t>> places;
  for (const PlanePoint& point : outcome.points) places.emplace_back(point.x, point.y);
  std::sort(places.begin(), places.end());
  const size_t distinct =
      static_cast<size_t>(std::unique(places.begin(), places.end()) - places.begin());
  if (const size_t covered = outcome.points.size() - distinct; covered > 0) {
    outcome.messages.push_back(std::to_string(covered) +
                               (covered == 1 ? " point lies" : " points lie") +
                               " on another point");
  }
  outcome.labels = {table->columns[xIndex].name, table->columns[yIndex].name,
                    {classColumn.values[picked[0]], classColumn.values[picked[1]]}};
  outcome.imported = true;
  return outcome;
}

PlaneImportOutcome ImportTrainingSet(const std::string& tablePath, const std::string& outPath,
                                     int width, int height, const PlaneImportOptions& options) {
  PlaneImportOutcome outcome = ImportPlanePoints(tablePath, width, height, options);
  // A failed import returns before anything is written, so an existing outPath stays as it was.
  if (!outcome.imported) return outcome;
  const auto store = std::make_unique<PointStore>();
  for (const PlanePoint& point : outcome.points) store->AddPoint(point.type, point.x, point.y);
  // Clears a value left by an earlier call; if the write then fails without setting errno, the
  // error text falls back to EIO.
  errno = 0;
  if (!WriteFileReplacing(outPath, TrainingSetText(*store))) {
    // Takes back the success set by ImportPlanePoints. The points and messages stay in the
    // outcome, so callers must go by `imported`.
    outcome.imported = false;
    outcome.error = "cannot write " + outPath + ": " + FileErrorText(errno != 0 ? errno : EIO);
  }
  return outcome;
}

bool IsTableFile(const std::string& path) {
  const auto endsWith = [&](const char* end) {
    const std::string tail(end);
    // Keeps the unsigned subtraction below from wrapping round for names shorter than the ending.
    if (path.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
      const char c = path[path.size() - tail.size() + i];
      // Folds ASCII capitals of the path only, independent of the locale, so the endings passed in
      // must be lower case. "t.CSV" matches ".csv".
      if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i]) return false;
    }
    return true;
  };
  // Looks at the name first, so files with other endings are never opened here.
  if (!endsWith(".csv") && !endsWith(".arff")) return false;
  // A file that cannot be opened is left to the training set's load, which
  // tells the user why.
  TrainingSetReader reader;
  return reader.Open(path) && !reader.ReadHeader();
}
