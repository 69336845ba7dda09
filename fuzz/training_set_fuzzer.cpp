// SPDX-License-Identifier: BSD-3-Clause
// The training-set reader against a second reading of the same bytes: the
// header check, each point line's outcome and numbers. Then the round trip:
// the points read, saved and read again are the same points, and the saved
// bytes are the format's own.

#include <memory>
#include <vector>

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/c_format.h"
#include "vorlix/points/training_set_file.h"

namespace {

std::vector<PlanePoint> ReadPoints(const std::string& path, bool* header, PointLineResult* end) {
  std::vector<PlanePoint> points;
  TrainingSetReader reader;
  FUZZ_CHECK(reader.Open(path));
  *header = reader.ReadHeader();
  if (!*header) return points;
  for (;;) {
    PlanePoint point;
    *end = reader.ReadPoint(&point);
    if (*end != PointLineResult::Point) break;
    points.push_back(point);
  }
  return points;
}

// Matches the two enums by name, since their values are declared separately and need not agree in
// number.
bool SameOutcome(PointLineResult real, ModelPoint::Kind model) {
  switch (real) {
    case PointLineResult::Point:
      return model == ModelPoint::Kind::Point;
    case PointLineResult::End:
      return model == ModelPoint::Kind::End;
    case PointLineResult::NoCoord:
      return model == ModelPoint::Kind::NoCoord;
    case PointLineResult::NoType:
      return model == ModelPoint::Kind::NoType;
  }
  return false;
}

bool SamePoint(const PlanePoint& a, const ModelPoint& b) {
  return a.x == b.x && a.y == b.y && a.type == b.type;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  bool header = false;
  PointLineResult end = PointLineResult::End;
  const std::vector<PlanePoint> points =
      ReadPoints(WriteScratchFile("set.txt", file), &header, &end);

  const ModelLines lines(file, SIZE_MAX);
  FUZZ_CHECK(header == (lines.Line(0) == TRAINING_SET_HEADER));
  if (!header) return 0;
  size_t i = 0;
  for (; i < points.size(); ++i) {
    const ModelPoint expected = ModelReadPointLine(lines.Line(i + 1));
    FUZZ_CHECK(expected.kind == ModelPoint::Kind::Point);
    FUZZ_CHECK(SamePoint(points[i], expected));
  }
  const ModelPoint last = ModelReadPointLine(lines.Line(i + 1));
  FUZZ_CHECK(SameOutcome(end, last.kind));
  if (end != PointLineResult::End || points.empty()) return 0;

  // What was read is saved and read again unchanged.
  const auto store = std::make_unique<PointStore>();
  for (const PlanePoint& point : points) {
    // Stopping at the first refusal keeps the stored points a leading run of `points`, so index p
    // means the same point in both when they are compared below.
    if (!store->AddPoint(point.type, point.x, point.y)) break;
  }
  const std::string savedPath = ScratchFolder() + "/saved.txt";
  FUZZ_CHECK(WriteFileReplacing(savedPath, TrainingSetText(*store)));
  std::string expectedBytes = std::string(TRAINING_SET_HEADER) + "\r\n";
  for (int p = 0; p < store->trainingCount; ++p) {
    const PlanePoint& point = store->trainingPoints[p];
    // The line end goes between points, not after the last: two points end as "1,2:1\r\n3,4:2".
    if (p > 0) expectedBytes += "\r\n";
    expectedBytes += std::to_string(point.x) + "," + std::to_string(point.y) + ":" +
                     std::to_string(point.type);
  }
  FUZZ_CHECK(ReadWholeFile(savedPath) == expectedBytes);
  bool againHeader = false;
  // Starts as Point so that the check for End passes only if the second reading set it.
  PointLineResult againEnd = PointLineResult::Point;
  const std::vector<PlanePoint> again = ReadPoints(savedPath, &againHeader, &againEnd);
  FUZZ_CHECK(againHeader && againEnd == PointLineResult::End);
  // Comes before the loop because it also keeps p within `points`, which has at least as many
  // entries as the store.
  FUZZ_CHECK(static_cast<int>(again.size()) == store->trainingCount);
  for (size_t p = 0; p < again.size(); ++p) {
    FUZZ_CHECK(again[p].x == points[p].x && again[p].y == points[p].y &&
               again[p].type == points[p].type);
  }
  return 0;
}
