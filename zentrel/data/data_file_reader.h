// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <string_view>

#include "shared/text_file.h"
#include "zentrel/data/record_table.h"
#include "zentrel/data/survey_record.h"

// Where the program reads its records, relative to the working directory.
inline constexpr const char* DATA_FILE_PATH = "data/data.txt";

struct DataFileResult {
  // False when the file could not be opened; nothing was read then.
  bool opened = false;
  // errno of the failed open (NOT_A_REGULAR_FILE for a folder, a pipe, a
  // device); 0 when the file was opened.
  int openError = 0;
  // errno of a read that failed part of the way; the records before it were
  // read.
  int readError = 0;
  int recordCount = 0;
  // True when the file held more records than there were slots; reading
  // stopped at the capacity.
  bool truncated = false;
};

// The message a caller shows when the table was too small for the file.
std::string TooManyRecordsMessage();

// Fills slots 0, 1, ... of `slots` from the record lines of the file, up to
// `capacity` records. Codes of missing or unreadable fields, and the
// enabled bytes, are left as they were. The file is read in large blocks and
// parsed where it lies; a line of any length is read whole, in parts when it
// is longer than a block, holding no more than its first 14 fields' numbers.
DataFileResult ReadDataFile(const std::string& path, SurveyRecord* slots, int capacity,
                            size_t blockSize = TextBlockReader::DEFAULT_BLOCK_SIZE);

// The program's load: "data/data.txt" into the whole table.
DataFileResult ReadDataFile(RecordTable& table, const std::string& path = DATA_FILE_PATH);

// Stores the fields of one record line into `record` (exposed for tests).
void ParseRecordLine(std::string_view line, SurveyRecord& record);
