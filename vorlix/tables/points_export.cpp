// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/tables/points_export.h"

#include "shared/c_format.h"
#include "shared/file_replacement.h"

// Builds the whole CSV in memory, training points before test points, with CR LF already in the
// text; WritePointsCsv hands that finished string to ReplaceFileContents in one piece and passes
// its result on.
std::string PointsCsv(const PointStore& points) {
  std::string csv = "x,y,class,set\r\n";
  const auto add = [&](const PlanePoint* slots, int count, const char* set) {
    for (int i = 0; i < count; ++i) {
      csv += CFormat("%d,%d,%d,%s\r\n", slots[i].x, slots[i].y, static_cast<int>(slots[i].type),
                     set);
    }
  };
  add(points.trainingPoints, points.trainingCount, "train");
  add(points.testPoints, points.testCount, "test");
  return csv;
}

bool WritePointsCsv(const std::string& path, const PointStore& points) {
  return ReplaceFileContents(path, {PointsCsv(points)});
}
