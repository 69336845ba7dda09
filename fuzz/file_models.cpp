// SPDX-License-Identifier: BSD-3-Clause
#include "fuzz/file_models.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>


// Reads whole files held in memory: the bytes are cut into lines once, then each format's rules
// are applied to one line at a time. The data-file and codebook readers walk on until an empty
// line, and since reading past the end also gives one, a blank line and the end of the file stop
// them alike. Data codes and point numbers go through ModelScan and are narrowed by the caller;
// codebook texts are kept as they are.
ModelLines::ModelLines(std::string_view bytes, size_t maxLength) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool complete = end != std::string_view::npos;
    if (!complete) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    if (complete && !line.empty() && line.back() == '\r') line.pop_back();
    // Cutting last keeps a carriage return inside the line: "ab\rc" cut to 3 stays "ab\r", where
    // cutting first would let the step above drop it.
    if (line.size() > maxLength) line.resize(maxLength);
    lines.push_back(line);
    start = end + 1;
  }
}

std::optional<int64_t> ModelScan(std::string_view text) {
  // strtoll wants a terminated string; a NUL stops it as it stops "%d".
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (end == copy.c_str()) return std::nullopt;
  return static_cast<int64_t>(value);
}

namespace {

std::vector<std::string> SplitAtSpaces(const std::string& line) {
  // Starting with one field makes two spaces in a row enclose an empty one: "1  2" gives "1", ""
  // and "2".
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ' ') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

}  // namespace

ModelDataFile ModelReadDataFile(std::string_view bytes, const SurveyRecord& slotBefore,
                                int capacity) {
  const ModelLines lines(bytes, SIZE_MAX);
  ModelDataFile model;
  for (size_t i = 0; !lines.Line(i).empty(); ++i) {
    // Tested before the line is read, so a file with exactly `capacity` records is not marked
    // truncated.
    if (static_cast<int>(model.records.size()) == capacity) {
      model.truncated = true;
      break;
    }
    SurveyRecord record = slotBefore;
    const std::vector<std::string> fields = SplitAtSpaces(lines.Line(i));
    for (size_t f = 0; f < fields.size() && f < ATTRIBUTE_COUNT; ++f) {
      if (fields[f] == "NA") {
        record.code[f] = NA_CODE;
      } else if (const std::optional<int64_t> value = ModelScan(fields[f])) {
        // Only the low byte is kept: 256 becomes 0 and -1 becomes 255. A field with no number
        // leaves the slot's earlier code.
        record.code[f] = static_cast<uint8_t>(*value & 0xff);
      }
    }
    model.records.push_back(record);
  }
  return model;
}

ModelCodebook ModelReadCodebook(std::string_view bytes) {
  const ModelLines lines(bytes, SIZE_MAX);
  ModelCodebook model;
  size_t at = 0;
  std::string line = lines.Line(at);
  int question = 0;
  while (!line.empty() && question < ATTRIBUTE_COUNT) {
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
      model.status = CodebookStatus::NoSpaceInQuestion;
      return model;
    }
    model.codebook.questionTexts[question] = line.substr(space + 1);
    line = lines.Line(++at);
    if (line.empty()) {
      model.status = CodebookStatus::EmptyAnswer;
      return model;
    }
    auto& answers = model.codebook.answerLists[question];
    // An answer's index is its code, so a list that does not start at '0' needs a filler at index
    // 0.
    if (line[0] != '0') answers.push_back("zeroNotUsed");
    for (; !line.empty() && line[0] != 'Q'; line = lines.Line(++at)) answers.push_back(line);
    ++question;
  }
  return model;
}

ModelPoint ModelReadPointLine(const std::string& line) {
  ModelPoint point;
  if (line.empty()) return point;
  const size_t comma = line.find(',');
  if (comma == std::string::npos) {
    point.kind = ModelPoint::Kind::NoCoord;
    return point;
  }
  // "%d" into an int keeps the low 32 bits of what strtol gives.
  const auto low32 = [](std::optional<int64_t> value) {
    return value ? static_cast<int32_t>(static_cast<uint32_t>(*value)) : 0;
  };
  point.x = low32(ModelScan(std::string_view(line).substr(0, comma)));
  point.y = low32(ModelScan(std::string_view(line).substr(comma + 1)));
  // Searched from the start of the line, not after the comma: "1:2,3" is a point with x 1, y 3 and
  // type 2.
  const size_t colon = line.find(':');
  if (colon == std::string::npos) {
    point.kind = ModelPoint::Kind::NoType;
    return point;
  }
  point.type = static_cast<uint8_t>(low32(ModelScan(std::string_view(line).substr(colon + 1))));
  point.kind = ModelPoint::Kind::Point;
  return point;
}
