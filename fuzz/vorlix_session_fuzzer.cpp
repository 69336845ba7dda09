// SPDX-License-Identifier: BSD-3-Clause
// A whole vorlix session from the fuzzer's bytes: points placed with the
// mouse, test points, the three classifiers, resizes, a training set loaded
// from the fuzzer's file, saves that must load back the same points, and
// grid images that must hold the grid. A load is held against the second
// reading of the file, and the whole session, run twice, must show the same
// log, ask the same of the window and write the same run log.
//
// Input: control bytes, NUL, the bytes of a training-set file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/c_format.h"
#include "vorlix/batch/grid_image.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/tests/recording_surface.h"
#include "vorlix/ui/core/curve_picture.h"
#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_view.h"
#include "vorlix/ui/core/side_by_side.h"

namespace {

// The classifiers run, and grids are written, only on a plane this small, so
// that a case stays quick; a session whose plane grows beyond it (a file's
// far points) ends after that control.
constexpr int kRunArea = 96 * 96;
// Boosting grows up to 400 trees: it runs on a smaller plane still.
constexpr int kBoostArea = 32 * 32;

bool IsSmall(const PlaneWorkbench& view) {
  return static_cast<int64_t>(view.ViewWidth()) * static_cast<int64_t>(view.ViewHeight()) <=
         kRunArea;
}

std::vector<PlanePoint> TrainingPoints(const PlaneWorkbench& view) {
  const PointStore& store = view.Points();
  return std::vector<PlanePoint>(store.trainingPoints, store.trainingPoints + store.trainingCount);
}

bool SamePoints(const std::vector<PlanePoint>& a, const std::vector<PlanePoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type) return false;
  }
  return true;
}

bool GridIsEmpty(const PlaneWorkbench& view) {
  for (const uint8_t cell : view.Grid().Cells()) {
    if (cell != 0) return false;
  }
  return true;
}

// What loading the fuzzer's file must do, by the second reading of it.
void CheckLoad(const std::string& file, const std::vector<PlanePoint>& before,
               const PlaneWorkbench& view, const std::vector<std::string>& calls) {
  const ModelLines lines(file, SIZE_MAX);
  if (lines.Line(0) != TRAINING_SET_HEADER) {
    FUZZ_CHECK(SamePoints(TrainingPoints(view), before));
    FUZZ_CHECK(calls.size() >= 2 && calls[1] == "error box: wrong training set file format");
    return;
  }
  std::vector<PlanePoint> expected;
  for (size_t i = 1;; ++i) {
    const ModelPoint point = ModelReadPointLine(lines.Line(i));
    if (point.kind == ModelPoint::Kind::End) break;
    if (point.kind != ModelPoint::Kind::Point) {
      FUZZ_CHECK(view.Points().trainingCount == 0 && view.Points().testCount == 0);
      FUZZ_CHECK(calls.size() >= 3 && calls.back() == "repaint plane");
      FUZZ_CHECK(calls[calls.size() - 2] ==
                 (point.kind == ModelPoint::Kind::NoCoord
                      ? "error box: wrong training set file format - no coord"
                      : "error box: wrong training set file format - no type"));
      return;
    }
    if (expected.size() < POINT_CAPACITY) {
      PlanePoint p;
      p.x = point.x;
      p.y = point.y;
      p.type = point.type;
      expected.push_back(p);
    }
  }
  FUZZ_CHECK(SamePoints(TrainingPoints(view), expected));
  FUZZ_CHECK(view.Points().testCount == 0);
  FUZZ_CHECK(GridIsEmpty(view));
}

// Saves the training points and loads them back: the same points return.
void SaveAndLoad(PlaneWorkbench& view, RecordingSurface& surface) {
  const std::string path = ScratchFolder() + "/saved.txt";
  surface.fileAnswers = {path, path};
  view.OnSaveTrainingSet();
  const std::vector<PlanePoint> saved = TrainingPoints(view);
  if (saved.empty()) {
    FUZZ_CHECK(!surface.calls.empty() && surface.calls.back() == "error box: no points to add");
    surface.fileAnswers.clear();
    return;
  }
  view.OnLoadTrainingSet();
  FUZZ_CHECK(SamePoints(TrainingPoints(view), saved));
  FUZZ_CHECK(view.Points().testCount == 0);
}

void WriteAndCheckGrid(const PlaneWorkbench& view) {
  const std::string path = ScratchFolder() + "/grid.pgm";
  FUZZ_CHECK(WriteGridImage(path, view.Grid()));
  const auto& cells = view.Grid().Cells();
  const std::string expected =
      CFormat("P5\n%d %d\n255\n", view.Grid().Width(), view.Grid().Height()) +
      std::string(cells.begin(), cells.end());
  FUZZ_CHECK(ReadWholeFile(path) == expected);
}

// The side-by-side panels, plain and shaded, the shades of the last run and
// the curve's picture, drawn from the session as it stands: sizes as
// promised, errors that are shares, and the panels' runs leave the plane's
// own grid alone.
void DrawViews(const PlaneWorkbench& view) {
  const int width = static_cast<int>(view.ViewWidth());
  const int height = static_cast<int>(view.ViewHeight());
  const std::vector<uint8_t> cells = view.Grid().Cells();
  const auto panels = std::make_unique<SideBySide>(view.Classifiers());
  for (const bool shaded : {false, true}) {
    panels->Render(view.Points(), width, height, shaded);
    FUZZ_CHECK(panels->Pixels().size() == static_cast<size_t>(width) * height * 4);
    for (const SideBySide::Panel& panel : panels->Panels()) {
      FUZZ_CHECK(panel.trainingError >= 0 && panel.trainingError <= 1);
      FUZZ_CHECK(panel.testError >= 0 && panel.testError <= 1);
      FUZZ_CHECK(panel.rect.left >= 0 && panel.rect.right <= width);
      FUZZ_CHECK(panel.rect.top >= 0 && panel.rect.bottom <= height);
    }
  }
  FUZZ_CHECK(view.Grid().Cells() == cells);
  std::vector<uint8_t> shades;
  if (view.Shades(shades)) FUZZ_CHECK(shades.size() == cells.size());
  CurvePicture curve;
  curve.Render(view.Curve());
  FUZZ_CHECK(curve.Width() == CURVE_WIDTH && curve.Height() == CURVE_HEIGHT);
}

// Runs one control; false once the plane has grown too large to go on.
bool RunControl(FuzzBytes& controls, PlaneWorkbench& view, RecordingSurface& surface,
                const std::string& fileName, const std::string& file) {
  const int width = static_cast<int>(view.ViewWidth());
  const int height = static_cast<int>(view.ViewHeight());
  const bool small = IsSmall(view);
  switch (controls.Below(11)) {
    case 0:
    case 1: {
      // Mostly inside the plane, now and then just outside it.
      const int x = controls.Below(width + 30) - 5;
      const int y = controls.Below(height + 30) - 5;
      if (controls.Byte() % 2 == 0) {
        view.OnLeftButtonUp(x, y);
      } else {
        view.OnRightButtonUp(x, y);
      }
      break;
    }
    case 2: view.OnMakeTestPoints(); break;
    case 3: view.OnClear(); break;
    case 4: if (small) view.OnRunNearestNeighbour(); break;
    case 5: if (small) view.OnRunTree(); break;
    case 6:
      if (static_cast<int64_t>(width) * height <= kBoostArea) view.OnRunBoosting();
      break;
    case 7: view.OnSize(controls.Below(97), controls.Below(97)); break;
    case 8: SaveAndLoad(view, surface); break;
    case 9: {
      const std::vector<PlanePoint> before = TrainingPoints(view);
      surface.fileAnswers = {fileName};
      surface.Take();
      view.OnLoadTrainingSet();
      CheckLoad(file, before, view, surface.calls);
      break;
    }
    case 10:
      if (small) {
        WriteAndCheckGrid(view);
        DrawViews(view);
      }
      break;
  }
  FUZZ_CHECK(view.ViewWidth() >= 0 && view.ViewWidth() <= MAX_PLANE_SIDE);
  FUZZ_CHECK(view.ViewHeight() >= 0 && view.ViewHeight() <= MAX_PLANE_SIDE);
  FUZZ_CHECK(view.Grid().Width() == static_cast<int>(view.ViewWidth()));
  FUZZ_CHECK(view.Grid().Height() == static_cast<int>(view.ViewHeight()));
  const PointStore& store = view.Points();
  FUZZ_CHECK(store.trainingCount >= 0 && store.trainingCount <= POINT_CAPACITY);
  FUZZ_CHECK(store.testCount >= 0 && store.testCount <= POINT_CAPACITY);
  return IsSmall(view);
}

// The traces: the log pane, the run log and the calls to the window.
SessionTraces RunSession(std::string_view controlBytes, const std::string& fileName,
                         const std::string& file) {
  std::error_code ignored;
  std::filesystem::remove_all("data", ignored);
  std::filesystem::create_directory("data");
  RecordingSurface surface;
  CLogView logView(surface);
  const FrozenClock clock(LocalTime{2024, 2, 29, 23, 59, 58, 999});
  const auto view = std::make_unique<PlaneWorkbench>(surface, clock);
  surface.view = view.get();
  FuzzBytes controls(controlBytes);
  view->OnSize(controls.Below(97), controls.Below(97));
  for (int step = 0; step < 16 && !controls.Empty(); ++step) {
    if (!RunControl(controls, *view, surface, fileName, file)) break;
  }
  return SessionTraces{logView.LogText(), ReadWholeFile("data/log.txt"), surface.calls};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WorkInScratchFolder();
  FuzzBytes bytes(data, size);
  const std::string_view controls = bytes.Part('\0');
  const std::string file(bytes.Rest());
  const std::string fileName = WriteScratchFile("input.txt", file);

  CheckSessionRepeats([&] { return RunSession(controls, fileName, file); });
  return 0;
}
