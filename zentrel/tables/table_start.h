// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/start_folder.h"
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

// The folder below which "zentrel TABLE" imports: the user's own folder of
// the program under the XDG data home. Empty, with *error, when there is no
// home folder: HOME unset, or naming no folder (which is never made).
std::string TableUserFolder(const StartEnvironment& environment, std::string* error);

// Imports the table into a folder below `userFolder` (made, private to the
// user, when missing, as the folder itself is), named after the table; when
// that name holds anything but an earlier import of this same file, "-2",
// "-3", ... is added, so no import of another file is ever written over. The
// name is taken by creating the folder, so starts at the same time each get
// a folder of their own.
TableStart ImportTableForStart(const std::string& tablePath, const std::string& userFolder,
                               const SurveyImportOptions& options = {});
