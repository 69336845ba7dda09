// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/text_file.h"
#include <cerrno>

#include "zentrel/data/data_file_reader.h"

// The data file read as it first was: line by line through TextLineReader, a
// string per line, each line cut at `maxLineLength`. Kept as the yardstick of
// ReadDataFile: for every file whose lines are no longer than the bound, both
// fill the same slots with the same codes and give the same result.
DataFileResult ReadDataFileReference(const std::string& path, SurveyRecord* slots, int capacity,
                                     size_t maxLineLength = MAX_LINE_LENGTH);
