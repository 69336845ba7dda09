#pragma once

#include <string>

#include "zentrel/data/record_table.h"
#include "zentrel/data/survey_record.h"

// Where the program reads its records, relative to the working directory.
inline constexpr const char* DATA_FILE_PATH = "data/data.txt";

struct DataFileResult {
  // False when the file could not be opened; nothing was read then.
  bool opened = false;
  int recordCount = 0;
  // True when the file held more records than there were slots; reading
  // stopped at the capacity.
  bool truncated = false;
};

// The message a caller shows when the table was too small for the file.
std::string TooManyRecordsMessage();

// Fills slots 0, 1, ... of `slots` from the record lines of the file, up to
// `capacity` records. Codes of missing or unreadable fields, and the
// enabled bytes, are left as they were. A line longer than MAX_LINE_LENGTH
// is read as its first MAX_LINE_LENGTH bytes.
DataFileResult ReadDataFile(const std::string& path, SurveyRecord* slots, int capacity);

// The program's load: "data/data.txt" into the whole table.
DataFileResult ReadDataFile(RecordTable& table, const std::string& path = DATA_FILE_PATH);

// Stores the fields of one record line into `record` (exposed for tests).
void ParseRecordLine(const std::string& line, SurveyRecord& record);
