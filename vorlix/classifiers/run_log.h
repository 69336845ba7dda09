// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/classifiers/plane_classifier.h"

// The first part of a run's entry, with the time stamp of its start.
std::string RunStartedText(const PlaneClassifierRow& classifier, const std::string& stamp);

// The whole entry: the started text, the stamp of the end and both errors.
std::string RunFinishedText(const PlaneClassifierRow& classifier, const std::string& startedText,
                            const std::string& stamp, double trainingError, double testError);

// Appends the entry to the run log in text mode, creating the file when
// missing. The entry brings no line end of its own, so the next one follows
// on the same line. The entry goes in whole or not at all
// (AppendFileContents); a run log that cannot be written is skipped: false.
// Where there is no "data" folder that is all; any other failure (a full
// disk, a device that refuses writes) is noted as a file problem, as is a
// close that failed after the whole entry went in (true then: it is there).
bool AppendRunLog(const std::string& entry);

// Where the run log lies, below the working directory.
inline constexpr const char* RUN_LOG_PATH = "data/log.txt";
