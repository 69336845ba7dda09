// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "vorlix/tables/plane_import.h"

// The rows of a table the import dialog shows.
inline constexpr int IMPORT_PREVIEW_ROWS = 8;

// What the import of a table may be asked to take: its columns, which of
// them hold numbers, the classes each column could give (most frequent
// first; none for a column of too many values), its first rows as texts,
// and what the import takes when nobody chooses.
struct ImportChoices {
  std::vector<std::string> columns;
  std::vector<bool> numeric;
  std::vector<std::vector<std::string>> classes;
  std::vector<std::vector<std::string>> firstRows;
  PlaneImportOptions defaults;
};

// Reads the table in `tablePath`; false with the reader's line in *error
// when it cannot. A default that the table cannot give stays empty, and the
// import then says why.
bool ReadImportChoices(const std::string& tablePath, ImportChoices* choices, std::string* error);
