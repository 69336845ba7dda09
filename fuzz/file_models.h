// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Second readings of the programs' file formats, written from their rules
// over a whole file in memory and with the C library's strtoll for "%d",
// against which the harnesses hold the real readers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/text_file.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/survey_record.h"

// The lines of a file as text mode reads them: split at every line feed, a
// carriage return before it dropped, each cut to `maxLength` bytes (the
// survey's and the training set's readers cut none: SIZE_MAX); a
// last line without a line feed counts when it is not empty. Reading past
// the last line gives empty lines.
class ModelLines {
 public:
  explicit ModelLines(std::string_view bytes, size_t maxLength = MAX_LINE_LENGTH);
  // Line i, or an empty line past the end of the file.
  std::string Line(size_t i) const { return i < lines.size() ? lines[i] : std::string(); }
  size_t Count() const { return lines.size(); }

 private:
  std::vector<std::string> lines;
};

// "%d" read by the C library: the value clamped to a long, or nothing when
// no digit follows the white space and sign.
std::optional<int64_t> ModelScan(std::string_view text);

// A data file read into `capacity` slots that held `slots` before.
struct ModelDataFile {
  std::vector<SurveyRecord> records;
  bool truncated = false;
};
ModelDataFile ModelReadDataFile(std::string_view bytes, const SurveyRecord& slotBefore,
                                int capacity);

struct ModelCodebook {
  CodebookStatus status = CodebookStatus::Read;
  Codebook codebook;
};
ModelCodebook ModelReadCodebook(std::string_view bytes);

// One point line of a training set.
struct ModelPoint {
  enum class Kind { Point, End, NoCoord, NoType } kind = Kind::End;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t type = 0;
};
ModelPoint ModelReadPointLine(const std::string& line);
