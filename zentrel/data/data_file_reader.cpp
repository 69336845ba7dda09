#include "zentrel/data/data_file_reader.h"

#include <cstdint>
#include <string_view>

#include "shared/c_format.h"
#include "shared/text_file.h"

namespace {

// "NA" is a missing answer; otherwise the field is read as "%d" reads it and
// its low 8 bits are kept. A field with no number stores nothing.
void StoreField(std::string_view field, uint8_t& code) {
  if (field == "NA") {
    code = NA_CODE;
    return;
  }
  int64_t value = 0;
  if (ScanDecimal(field, &value)) code = static_cast<uint8_t>(static_cast<uint64_t>(value));
}

}  // namespace

std::string TooManyRecordsMessage() {
  return CFormat("data file holds more than %d records; only the first %d were read",
                 MAX_RECORDS, MAX_RECORDS);
}

void ParseRecordLine(const std::string& line, SurveyRecord& record) {
  // Every single space ends a field, so adjacent spaces enclose an empty
  // one; fields beyond the record's codes have nowhere to go.
  const std::string_view text(line);
  size_t start = 0;
  for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
    const size_t space = text.find(' ', start);
    StoreField(text.substr(start, space == std::string_view::npos ? std::string_view::npos
                                                                  : space - start),
               record.code[i]);
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
}

DataFileResult ReadDataFile(const std::string& path, SurveyRecord* slots, int capacity) {
  DataFileResult result;
  TextLineReader reader;
  if (!reader.Open(path)) return result;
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

DataFileResult ReadDataFile(RecordTable& table, const std::string& path) {
  return ReadDataFile(path, table.slots, MAX_RECORDS);
}
