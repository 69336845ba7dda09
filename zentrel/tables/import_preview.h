// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "shared/tables/csv_layout.h"

// What the window program's import step shows of a table before it is
// imported: its first rows, its separator, and per column how much it
// tells about the chosen class.
struct ImportColumn {
  std::string name;
  // The information gain about the class (0 for the class itself and for
  // a column that cannot be coded).
  double gain = 0;
  bool numeric = false;
  // Among the 13 that tell most: ticked at first.
  bool suggested = false;
  // Of more values than codes, and not numbers: it cannot be imported.
  bool unusable = false;
};

struct ImportPreview {
  // The CSV layout read with (a comma for ARFF).
  CsvLayout layout;
  std::vector<ImportColumn> columns;
  // The first rows, each value as the table writes it ("" when missing).
  std::vector<std::vector<std::string>> firstRows;
  int classIndex = -1;
  bool classNumeric = false;
  // When the table cannot be read or cannot be a survey.
  std::string error;
};

inline constexpr int PREVIEW_ROWS = 5;

// Reads the table at `path` (its CSV separator `separator`, or the one its
// first lines show when 0) and measures its columns against the class
// `className` (the last column when empty). False with preview->error.
bool PreviewImport(const std::string& path, char separator, const std::string& className,
                   ImportPreview* preview);
