// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/data_file_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/c_format.h"
#include "zentrel/data/survey_pair_marker.h"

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

// A record line longer than the reader's block, parsed as its parts come:
// each field is kept as a ScanPrefix, so that a field of any length (70,000
// zeros before a 5) stores what it would store if the line were held whole.
class LongRecordLine {
 public:
  explicit LongRecordLine(SurveyRecord& record) : record(record) {}
  void Add(std::string_view part) {
    while (field < ATTRIBUTE_COUNT && !part.empty()) {
      const size_t space = part.find(' ');
      prefix.Add(part.substr(0, space));
      if (space == std::string_view::npos) return;
      EndField();
      part.remove_prefix(space + 1);
    }
  }
  void End() {
    if (field < ATTRIBUTE_COUNT) EndField();
  }

 private:
  void EndField() {
    StoreField(prefix.Kept(), record.code[field]);
    ++field;
    prefix.Clear();
  }

  SurveyRecord& record;
  int field = 0;
  ScanPrefix prefix;
};

}  // namespace

std::string TooManyRecordsMessage() {
  return CFormat("data file holds more than %d records; only the first %d were read",
                 MAX_RECORDS, MAX_RECORDS);
}

void ParseRecordLine(std::string_view text, SurveyRecord& record) {
  // Every single space ends a field, so adjacent spaces enclose an empty
  // one; fields beyond the record's codes have nowhere to go.
  const char* cursor = text.data();
  const char* const end = cursor + text.size();
  for (int i = 0; i < ATTRIBUTE_COUNT; ++i) {
    // The common fields, up to three plain digits or "NA", are read as they
    // are passed over; any other goes through the general rules.
    const char* at = cursor;
    unsigned value = 0;
    while (at < end && at - cursor < 3 && static_cast<unsigned>(*at - '0') < 10) {
      value = value * 10 + static_cast<unsigned>(*at - '0');
      ++at;
    }
    if (at > cursor && (at == end || *at == ' ')) {
      record.code[i] = static_cast<uint8_t>(value);
    } else if (end - cursor >= 2 && cursor[0] == 'N' && cursor[1] == 'A' &&
               (end - cursor == 2 || cursor[2] == ' ')) {
      record.code[i] = NA_CODE;
      at = cursor + 2;
    } else {
      const auto* space = static_cast<const char*>(std::memchr(at, ' ', end - at));
      at = space == nullptr ? end : space;
      StoreField(std::string_view(cursor, static_cast<size_t>(at - cursor)), record.code[i]);
    }
    if (at == end) break;
    cursor = at + 1;
  }
}

DataFileResult ReadDataFile(const std::string& path, SurveyRecord* slots, int capacity,
                            size_t blockSize) {
  DataFileResult result;
  TextBlockReader reader(blockSize);
  if (!reader.Open(path)) {
    result.openError = errno;
    return result;
  }
  result.opened = true;
  std::string_view line;
  bool whole = true;
  // The first empty line, or the end of the file, ends the records.
  while (reader.NextLine(&line, &whole) && !line.empty()) {
    if (result.recordCount == capacity) {
      result.truncated = true;
      break;
    }
    SurveyRecord& record = slots[result.recordCount];
    if (whole) {
      ParseRecordLine(line, record);
    } else {
      LongRecordLine longLine(record);
      longLine.Add(line);
      for (bool ended = false; !ended;) {
        ended = reader.NextPart(&line);
        longLine.Add(line);
      }
      longLine.End();
    }
    ++result.recordCount;
  }
  result.readError = reader.ReadError();
  return result;
}

DataFileResult ReadDataFile(RecordTable& table, const std::string& path) {
  if (path == DATA_FILE_PATH) NoteSurveyPairAtLoad();
  return ReadDataFile(path, table.slots, MAX_RECORDS);
}
