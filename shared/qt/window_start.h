// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <optional>
#include <string>

#include "shared/start_folder.h"

// Refuses, before the QApplication is made, an argument that neither the
// window toolkit nor the program takes as an option ("zentrel --bogus"),
// with the usage on standard error: Qt ends the process at once where it
// finds no display, before the program could say what was wrong. Returns
// the exit status (2) on refusal, nothing when the program goes on; the
// arguments are looked at again once Qt has taken its own.
std::optional<int> RefuseUnknownOptions(Workbench workbench, int argc, const char* const* argv);

// The start of a window program after its QApplication exists: reads the
// arguments Qt left, enters the start folder, and explains a failure on
// standard error and in a message box captioned `title`. Returns the exit
// status to end with on failure, nothing when the program goes on; then
// `trainingSetFile` (if given) receives the training set named on the
// command line, or stays empty.
std::optional<int> EnterWindowStartFolder(Workbench workbench, const char* title,
                                          std::string* trainingSetFile = nullptr);
