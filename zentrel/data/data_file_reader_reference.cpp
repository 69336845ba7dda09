// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/data_file_reader_reference.h"

DataFileResult ReadDataFileReference(const std::string& path, SurveyRecord* slots, int capacity,
                                     size_t maxLineLength) {
  DataFileResult result;
  TextLineReader reader(maxLineLength);
  if (!reader.Open(path)) {
    result.openError = errno;
    return result;
  }
  result.opened = true;
  for (;;) {
    const std::string line = reader.ReadLine();
    // The first empty line, or the end of the file, ends the records.
    if (line.empty()) break;
    if (result.recordCount == capacity) {
      result.truncated = true;
      break;
    }
    ParseRecordLine(line, slots[result.recordCount]);
    ++result.recordCount;
  }
  return result;
}
