// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/tables/csv_layout.h"
#include "shared/tables/csv_reader.h"
#include "shared/tables/table.h"

// Reads the table in `path`: an ARFF file when its name ends with ".arff"
// (in any case), otherwise CSV with a header row of column names. Reads at
// most `maxRows` data rows; more set table->truncated. False for a file that
// cannot be read or is not a sound table, with one line in *error naming
// the file, the line and what is wrong ("iris.csv:7: ..."). A CSV file's
// separator is `csvSeparator`, or when that is 0 the one its first lines
// show (DetectCsvLayout), a decimal comma recognised with either.
bool ReadTableFile(const std::string& path, int maxRows, Table* table, std::string* error,
                   char csvSeparator = 0);

// The parts of ReadTableFile, for tests.
bool ReadCsvTable(const std::string& path, int maxRows, Table* table, std::string* error,
                  char separator = 0);
bool ReadArffTable(const std::string& path, int maxRows, Table* table, std::string* error);
// The header and rows of the CSV file that `reader` has open, as
// ReadCsvTable reads them; the reader's separator is the layout's.
bool ReadCsvRecords(CsvReader& reader, const std::string& path, int maxRows, Table* table,
                    std::string* error, const CsvLayout& layout = {});
// False, with "cannot read PATH: WHY" in *error.
bool CannotReadTable(const std::string& path, int errorNumber, std::string* error);

// The file's name without its folder and its last extension ("iris" for
// "data/iris.csv").
std::string TableBaseName(const std::string& path);
