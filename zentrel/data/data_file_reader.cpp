#include "zentrel/data/data_file_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "shared/c_format.h"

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
    const auto* space = static_cast<const char*>(std::memchr(cursor, ' ', end - cursor));
    const char* fieldEnd = space == nullptr ? end : space;
    const size_t length = static_cast<size_t>(fieldEnd - cursor);
    // The common field, one or two plain digits, needs no general scan.
    if (length == 1 && cursor[0] >= '0' && cursor[0] <= '9') {
      record.code[i] = static_cast<uint8_t>(cursor[0] - '0');
    } else if (length == 2 && cursor[0] >= '0' && cursor[0] <= '9' && cursor[1] >= '0' &&
               cursor[1] <= '9') {
      record.code[i] = static_cast<uint8_t>((cursor[0] - '0') * 10 + (cursor[1] - '0'));
    } else {
      StoreField(std::string_view(cursor, length), record.code[i]);
    }
    if (space == nullptr) break;
    cursor = space + 1;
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
  return ReadDataFile(path, table.slots, MAX_RECORDS);
}
