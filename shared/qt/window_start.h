// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <optional>
#include <string>

#include "shared/start_folder.h"

// The start of a window program after its QApplication exists: reads the
// arguments Qt left, enters the start folder, and explains a failure on
// standard error and in a message box captioned `title`. Returns the exit
// status to end with on failure, nothing when the program goes on; then
// `trainingSetFile` (if given) receives the training set named on the
// command line, or stays empty.
std::optional<int> EnterWindowStartFolder(Workbench workbench, const char* title,
                                          std::string* trainingSetFile = nullptr);
