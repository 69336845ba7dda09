#include "vorlix/points/training_set_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "shared/c_format.h"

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

namespace {

// The mode a newly created file would get, or the mode of the file being
// replaced, so that saving over a file keeps its permissions.
mode_t ModeForReplacement(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view text) {
  std::string tempPath = path + ".tmp-XXXXXX";
  const int fd = mkstemp(tempPath.data());
  if (fd < 0) return false;
  bool written = fchmod(fd, ModeForReplacement(path)) == 0;
  written = written && WriteAll(fd, ToTextModeBytes(text));
  written = close(fd) == 0 && written;
  if (!written || std::rename(tempPath.c_str(), path.c_str()) != 0) {
    std::remove(tempPath.c_str());
    return false;
  }
  return true;
}
