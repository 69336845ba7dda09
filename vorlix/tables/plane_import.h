// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "vorlix/points/plane_point.h"

// What `vorlix-batch import` and the window's load of a table are asked for.
struct PlaneImportOptions {
  // The columns of x, y and the class; empty: the first two numeric
  // columns other than the class, and the last column.
  std::string xName;
  std::string yName;
  std::string className;
  // The two classes that become types 1 and 2; empty: the two most frequent.
  std::vector<std::string> classes;

  bool operator==(const PlaneImportOptions&) const = default;
};

// What the points of an imported table stand for: the columns on the axes
// and the classes of types 1 and 2.
struct PlaneLabels {
  std::string xName;
  std::string yName;
  std::string classNames[2];

  bool operator==(const PlaneLabels&) const = default;
};

struct PlaneImportOutcome {
  bool imported = false;
  // When not imported: one line naming the file and what is wrong.
  std::string error;
  // When imported: rows left out and points sampled, one line each.
  std::vector<std::string> messages;
  // At most POINT_CAPACITY training points of types 1 and 2, in row order.
  std::vector<PlanePoint> points;
  // When imported: the columns and classes the points came from.
  PlaneLabels labels;
};

// The least room kept between an imported point and each edge of the plane,
// as a share of the plane's side. Towards the right and bottom edges it is
// never less than the room that would make the window grow for the point.
inline constexpr double IMPORT_MARGIN = 0.05;

// Reads two numeric columns and a class column of the ARFF or CSV table in
// `tablePath` as points scaled into a plane of width x height pixels, the
// table's y growing upwards.
PlaneImportOutcome ImportPlanePoints(const std::string& tablePath, int width, int height,
                                     const PlaneImportOptions& options);

// ImportPlanePoints, then the points as a training set in `outPath`, whole
// or not at all.
PlaneImportOutcome ImportTrainingSet(const std::string& tablePath, const std::string& outPath,
                                     int width, int height, const PlaneImportOptions& options);

// Whether a file the user chose to load is a table rather than a training
// set: its name ends with ".csv" or ".arff", it opens, and its first line is
// not the training set's header.
bool IsTableFile(const std::string& path);
