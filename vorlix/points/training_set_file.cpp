// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/points/training_set_file.h"

#include "shared/c_format.h"
#include "shared/file_replacement.h"

PointLineResult ParsePointLine(std::string_view line, PlanePoint* point) {
  if (line.empty()) return PointLineResult::End;
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return PointLineResult::NoCoord;
  int32_t x = 0;
  int32_t y = 0;
  ScanInt(line.substr(0, comma), &x);
  ScanInt(line.substr(comma + 1), &y);
  // The colon is looked for in the whole line, so "7:1,3" is (7, 3) of type 1.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return PointLineResult::NoType;
  int32_t type = 0;
  ScanInt(line.substr(colon + 1), &type);
  point->x = x;
  point->y = y;
  point->type = static_cast<uint8_t>(type);
  return PointLineResult::Point;
}

namespace {

// A point line longer than the reader's block, parsed as its parts come:
// the texts after the line's start, its first comma and its first colon are
// kept as ScanPrefix, which read as the whole texts would.
class LongPointLine {
 public:
  void Add(std::string_view part) {
    if (comma) {
      y.Add(part);
    } else {
      const size_t at = part.find(',');
      x.Add(part.substr(0, at));
      if (at != std::string_view::npos) {
        comma = true;
        y.Add(part.substr(at + 1));
      }
    }
    if (colon) {
      type.Add(part);
    } else if (const size_t at = part.find(':'); at != std::string_view::npos) {
      colon = true;
      type.Add(part.substr(at + 1));
    }
  }
  // As ParsePointLine gives for the whole line.
  PointLineResult End(PlanePoint* point) const {
    if (!comma) return PointLineResult::NoCoord;
    if (!colon) return PointLineResult::NoType;
    int32_t values[3] = {0, 0, 0};
    ScanInt(x.Kept(), &values[0]);
    ScanInt(y.Kept(), &values[1]);
    ScanInt(type.Kept(), &values[2]);
    point->x = values[0];
    point->y = values[1];
    point->type = static_cast<uint8_t>(values[2]);
    return PointLineResult::Point;
  }

 private:
  ScanPrefix x, y, type;
  bool comma = false;
  bool colon = false;
};

}  // namespace

bool TrainingSetReader::Open(const std::string& path) { return lines.Open(path); }

bool TrainingSetReader::ReadHeader() {
  std::string_view line;
  bool whole = true;
  return lines.NextLine(&line, &whole) && whole && line == TRAINING_SET_HEADER;
}

PointLineResult TrainingSetReader::ReadPoint(PlanePoint* point) {
  std::string_view line;
  bool whole = true;
  if (!lines.NextLine(&line, &whole)) return PointLineResult::End;
  if (whole) return ParsePointLine(line, point);
  LongPointLine longLine;
  longLine.Add(line);
  for (bool ended = false; !ended;) {
    ended = lines.NextPart(&line);
    longLine.Add(line);
  }
  return longLine.End(point);
}

std::string TrainingSetText(const PointStore& points) {
  std::string text(TRAINING_SET_HEADER);
  text += "\n";
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    text += CFormat("%d,%d:%d", p.x, p.y, static_cast<int>(p.type));
    if (i < points.trainingCount - 1) text += "\n";
  }
  return text;
}

bool WriteFileReplacing(const std::string& path, std::string_view text) {
  return ReplaceFileContents(path, {ToTextModeBytes(text)});
}
