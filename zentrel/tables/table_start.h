// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zentrel/tables/survey_import.h"

// "zentrel TABLE.arff" (or .csv, with or without --user-folder): the window
// program imports the table into a folder of the user's own and starts there.

// The table the window program's arguments name: one argument that is a
// file whose name ends with ".arff" or ".csv", alone or after
// "--user-folder". Nothing for any other arguments.
std::optional<std::string> TableToOpen(const std::vector<std::string>& arguments);

// Beside the survey an import for the window program made: the table it
// was imported from, so that opening the same table again finds its folder.
inline constexpr const char* IMPORT_SOURCE_NOTE = "imported-from";

struct TableStart {
  bool ok = false;
  // The folder the survey was written into, absolute.
  std::string folder;
  // When not ok: one line naming the file and what is wrong.
  std::string error;
  // What the import tells the user (columns left out, rows not imported).
  std::vector<std::string> messages;
};

// Imports the table into a folder below `userFolder` (made when missing),
// named after the table; when that name holds anything but an earlier
// import of this same file, "-2", "-3", ... is added, so no import of
// another file is ever written over.
TableStart ImportTableForStart(const std::string& tablePath, const std::string& userFolder,
                               const SurveyImportOptions& options = {});
