#include "vorlix/points/training_set_file.h"

#include <sys/stat.h>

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

bool TrainingSetReader::Open(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return false;
  return lines.Open(path);
}

bool TrainingSetReader::ReadHeader() {
  // A file that is no training set is refused after the header's length and
  // a line end, however long its first line is.
  std::string line;
  return lines.ReadLineWithin(TRAINING_SET_HEADER.size() + 2, &line) &&
         line == TRAINING_SET_HEADER;
}

PointLineResult TrainingSetReader::ReadPoint(PlanePoint* point) {
  return ParsePointLine(lines.ReadLine(), point);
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
