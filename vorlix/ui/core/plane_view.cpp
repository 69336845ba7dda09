// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/plane_view.h"

#include "vorlix/tables/plane_import.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <utility>

#include "shared/file_problems.h"
#include "vorlix/classifiers/boosting_report.h"
#include "vorlix/classifiers/run_log.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/tables/plane_import.h"
#include "vorlix/ui/core/log_view.h"

namespace {

// Training points within this many pixels of the right or bottom edge make
// the window grow.
constexpr int EDGE_ROOM = 20;
// The log pane's entry for a run the user stopped: nothing of it is kept.
constexpr const char* RUN_STOPPED_TEXT =
    "run stopped before it finished; the plane shows the last complete run";

// Gives the last part of the path for the document's title: "sets/two.txt" becomes "two.txt".
std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

// The surface is abstract and held by reference, so it must outlive the workbench. One runner is
// made for each row in table order, and from then on a row number picks both the classifier's
// entry and its runner; the two lists must keep the same order.
PlaneWorkbench::PlaneWorkbench(PlaneSurface& surface, const LocalClock& clock,
                               const PlaneClassifierTable& rows)
    : surface(surface), classifiers(rows), randomPicker(clock), timeFormatter(clock) {
  for (const PlaneClassifierRow& row : classifiers) runners.push_back(MakePlaneClassifier(row));
  pointStore.ClearPoints();
}

// A negative side counts as 0. The resized grid no longer holds what a run painted, so paintedBy
// is dropped and VoteAfter answers false until a run completes.
void PlaneWorkbench::OnSize(int cx, int cy) {
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  viewWidth = static_cast<float>(cx);
  viewHeight = static_cast<float>(cy);
  classGrid.Resize(cx, cy);
  paintedBy = nullptr;
}

// Answers only while the plane shows a complete run of the classifier that has the curve.
// curveRunner outlasts later runs of classifiers without a curve, so it is compared with
// paintedBy. The caller's grid is brought to the plane's size and painted; classGrid stays
// untouched.
bool PlaneWorkbench::VoteAfter(int iteration, ClassGrid& grid) const {
  if (curveRunner == nullptr || paintedBy != curveRunner) return false;
  if (grid.Width() != classGrid.Width() || grid.Height() != classGrid.Height()) {
    grid.Resize(classGrid.Width(), classGrid.Height());
  }
  return curveRunner->PaintVoteAfter(iteration, grid);
}

// Ends the wait that FitWindowToPoints began: first the command that asked for room goes on, then
// the input held back meanwhile runs in the order it came. A call when nothing waits does nothing.
void PlaneWorkbench::OnWindowGrown() {
  if (!waitingForWindow) return;
  waitingForWindow = false;
  surface.RepaintMainWindow();
  // The continuation is taken out of the member before it runs, so one that it stores itself is
  // not overwritten afterwards.
  if (const std::function<void()> then = std::exchange(afterGrowth, nullptr)) then();
  // A command from the queue may ask for room again. The loop then stops, and the rest waits for
  // that next growth.
  while (!waitingForWindow && !waitingInput.empty()) {
    // The command leaves the queue before it runs: if the window grows at once, this method is
    // entered again from within the command and must not find it still in front.
    const std::function<void()> command = std::move(waitingInput.front());
    waitingInput.pop_front();
    command();
  }
}

// Input passes through here so that nothing changes the points or the plane while a command waits
// for its window. Held commands keep their order.
void PlaneWorkbench::Perform(std::function<void()> command) {
  if (waitingForWindow) {
    waitingInput.push_back(std::move(command));
  } else {
    command();
  }
}

// The position is captured by value, since the command may run long after the click.
void PlaneWorkbench::OnLeftButtonUp(int x, int y) {
  Perform([this, x, y] { PlacePoint(1, x, y); });
}

void PlaneWorkbench::OnRightButtonUp(int x, int y) {
  Perform([this, x, y] { PlacePoint(2, x, y); });
}

// The training count, not AddPoint's result, tells whether the store took the point, because
// AddPoint returns true after its message box as well. A copy of the point is kept with its slot
// so that OnUndoPoint can check it is still the same one.
void PlaneWorkbench::PlacePoint(uint8_t type, int x, int y) {
  const int slot = pointStore.trainingCount;
  AddPoint(type, x, y, false);
  if (pointStore.trainingCount > slot) {
    placedPoints.push_back({slot, pointStore.trainingPoints[slot]});
  }
  surface.RepaintPlane();
}

void PlaneWorkbench::OnUndoPoint() {
  Perform([this] {
    if (placedPoints.empty()) return;
    const PlacedPoint last = placedPoints.back();
    placedPoints.pop_back();
    const int top = pointStore.trainingCount - 1;
    // With an empty store top is -1, and the max only keeps the index within the array. No
    // recorded slot is -1, so the test below fails on its first comparison.
    const PlanePoint& now = pointStore.trainingPoints[std::max(top, 0)];
    // Only the topmost training point can be taken back, and only if it is still the one that was
    // placed. Otherwise the older records are out of step too, and all are dropped.
    if (last.slot != top || now.x != last.point.x || now.y != last.point.y ||
        now.type != last.point.type) {
      placedPoints.clear();
      return;
    }
    // The slot is freed as the store frees one.
    pointStore.trainingPoints[top].free = 1;
    --pointStore.trainingCount;
    surface.RepaintPlane();
  });
}

bool PlaneWorkbench::AddPoint(uint8_t type, int x, int y, bool redraw) {
  if (!pointStore.AddPoint(type, x, y)) {
    surface.ShowMessageBox("no more place for new points in points array", MessageIcon::Error);
  }
  if (redraw) surface.RepaintPlane();
  return true;
}

// Grid and paintedBy are reset together so that no runner is named as painter of an empty plane.
// Repainting is left to the caller.
bool PlaneWorkbench::ClearClassGrid() {
  classGrid.Clear();
  paintedBy = nullptr;
  return true;
}

// Runs the continuation exactly once: at once when no point needs room, otherwise from
// OnWindowGrown. Code after a call cannot count on the new size, so work that needs it belongs in
// the continuation.
void PlaneWorkbench::FitWindowToPoints(std::function<void()> then) {
  const int width = static_cast<int>(viewWidth);
  const int height = static_cast<int>(viewHeight);
  // -1 stands for no point near that edge; points at negative positions never pass it.
  int64_t maxX = -1;
  int64_t maxY = -1;
  for (int i = 0; i < pointStore.trainingCount; ++i) {
    const PlanePoint& p = pointStore.trainingPoints[i];
    if (p.x > width - EDGE_ROOM && p.x > maxX) maxX = p.x;
    if (p.y > height - EDGE_ROOM && p.y > maxY) maxY = p.y;
  }
  // No training point near an edge, or none at all: nothing to grow.
  if (maxX == -1 && maxY == -1) {
    if (then) then();
    return;
  }
  // Both sides in one request: a window grows in its own time.
  const auto grown = [](int64_t max, int side) {
    if (max == -1) return side;
    // On a plane 500 wide a point at x = 495 asks for 515. The sum and the limit are worked out in
    // 64 bits, so a far point cannot overflow, and the outer max keeps the plane from shrinking.
    return std::max(side, static_cast<int>(std::min<int64_t>(max + EDGE_ROOM, MAX_PLANE_SIDE)));
  };
  const int wantedWidth = grown(maxX, width);
  const int wantedHeight = grown(maxY, height);
  // Both members are set before the request, because the surface may call OnWindowGrown before
  // GrowWindowForPlane returns.
  waitingForWindow = true;
  afterGrowth = std::move(then);
  // Sides already at the limit leave nothing to ask for, and the same path is taken directly so
  // that the continuation still runs.
  if (wantedWidth == width && wantedHeight == height) {
    OnWindowGrown();
  } else {
    surface.GrowWindowForPlane(wantedWidth, wantedHeight);
  }
}

void PlaneWorkbench::ReturnTestPoints() {
  const int dropped = pointStore.ReturnTestPoints();
  for (int i = 0; i < dropped; ++i) {
    surface.ShowMessageBox("no more place for new points in points array", MessageIcon::Error);
  }
}

void PlaneWorkbench::OnMakeTestPoints() {
  Perform([this] { FitWindowToPoints([this] { MakeTestPointsNow(); }); });
}

// The earlier test points go back first, so each split draws from the whole set and not from what
// the last one left. Slots change hands here, which is why the undo records go.
void PlaneWorkbench::MakeTestPointsNow() {
  placedPoints.clear();
  ReturnTestPoints();
  pointStore.MakeTestPoints(TEST_PERCENT, randomPicker);
  // classGrid stays, so the plane keeps showing the last classification.
  surface.RepaintPlane();
}

void PlaneWorkbench::OnClear() {
  Perform([this] {
    ClearClassGrid();
    pointStore.ClearPoints();
    placedPoints.clear();
    labels = {};
    surface.RepaintPlane();
  });
}

void PlaneWorkbench::OnLoadTrainingSet() {
  Perform([this] { LoadTrainingSetNow(); });
}

// Until the header has been read, each way out leaves the present points in place; after that the
// old set is gone, whatever the lines hold.
void PlaneWorkbench::LoadTrainingSetNow() {
  const std::string path = surface.AskOpenFileName();
  if (path.empty()) return;
  if (IsTableFile(path)) {
    LoadTableNow(path);
    return;
  }
  TrainingSetReader reader;
  if (!reader.Open(path)) {
    // errno is passed on at once, before another call can change it.
    NoteFileProblem(path, FileAccess::Read, errno);
    return;
  }
  if (!reader.ReadHeader()) {
    reader.Close();
    surface.ShowMessageBox("wrong training set file format", MessageIcon::Error);
    surface.RepaintPlane();
    return;
  }
  PlanePoint point;
  PointLineResult line = reader.ReadPoint(&point);
  pointStore.ClearPoints();
  placedPoints.clear();
  labels = {};
  ClearClassGrid();
  for (; line != PointLineResult::End; line = reader.ReadPoint(&point)) {
    if (line == PointLineResult::NoCoord || line == PointLineResult::NoType) {
      // A bad line loses the whole set, the good lines before it too.
      reader.Close();
      pointStore.ClearPoints();
      surface.ShowMessageBox(line == PointLineResult::NoCoord
                                 ? "wrong training set file format - no coord"
                                 : "wrong training set file format - no type",
                             MessageIcon::Error);
      surface.RepaintPlane();
      return;
    }
    // No repaint for each point: one after the loop shows them all.
    AddPoint(point.type, point.x, point.y, false);
  }
  reader.Close();
  surface.SetDocumentTitle(FileNameOf(path));
  WriteLog("training set loaded successfully...");
  surface.RepaintPlane();
  // Growing comes last because it may return before the window has its new size.
  FitWindowToPoints();
}

// The points, labels and title change only once the import has succeeded, so a table that cannot
// be read, a cancelled dialog or a failed import keeps the present set.
void PlaneWorkbench::LoadTableNow(const std::string& path) {
  ImportChoices choices;
  std::string unread;
  if (!ReadImportChoices(path, &choices, &unread)) {
    surface.ShowMessageBox(unread, MessageIcon::Error);
    surface.RepaintPlane();
    return;
  }
  PlaneImportOptions options = choices.defaults;
  if (!surface.AskImportOptions(choices, &options)) return;
  const PlaneImportOutcome outcome = ImportPlanePoints(
      path, static_cast<int>(viewWidth), static_cast<int>(viewHeight), options);
  if (!outcome.imported) {
    surface.ShowMessageBox(outcome.error, MessageIcon::Error);
    surface.RepaintPlane();
    return;
  }
  pointStore.ClearPoints();
  placedPoints.clear();
  ClearClassGrid();
  // No more points than the store holds: no box per point.
  for (const PlanePoint& point : outcome.points) AddPoint(point.type, point.x, point.y, false);
  labels = outcome.labels;
  surface.SetDocumentTitle(FileNameOf(path));
  WriteLog("table imported successfully...");
  std::string told;
  // Messages are joined into one box: "a" and "b" are shown as "a; b".
  for (const std::string& message : outcome.messages) told += (told.empty() ? "" : "; ") + message;
  if (!told.empty()) surface.ShowMessageBox(told, MessageIcon::Information);
  surface.RepaintPlane();
}

void PlaneWorkbench::OnSaveTrainingSet() {
  Perform([this] { FitWindowToPoints([this] { SaveTrainingSetNow(); }); });
}

// Runs after the window had its chance to grow. The title changes only when the file has been
// written, so it does not name a file that failed.
void PlaneWorkbench::SaveTrainingSetNow() {
  if (pointStore.trainingCount == 0) {
    surface.ShowMessageBox("no points to add", MessageIcon::Error);
    return;
  }
  const std::string path = surface.AskSaveFileName();
  if (path.empty()) return;
  if (!WriteFileReplacing(path, TrainingSetText(pointStore))) {
    NoteFileProblem(path, FileAccess::Write, errno);
    surface.ShowMessageBox("training set could not be saved", MessageIcon::Error);
    return;
  }
  surface.SetDocumentTitle(FileNameOf(path));
  WriteLog("training set saved successfully...");
}

// The row is checked before it is captured, as the run may start only after the window has grown.
// Fitting first lets the classifier paint the final plane.
void PlaneWorkbench::OnRunClassifier(size_t row) {
  if (row >= classifiers.size()) return;
  Perform([this, row] { FitWindowToPoints([this, row] { FinishRun(row); }); });
}

// The words are compared by their text, not by address. A word that matches no row runs nothing.
void PlaneWorkbench::OnRunClassifier(const char* batchWord) {
  for (size_t row = 0; row < classifiers.size(); ++row) {
    if (std::string(classifiers[row].batchWord) == batchWord) OnRunClassifier(row);
  }
}

// A value outside the range is clamped and still accepted: with limits 1 and 50, 80 becomes 50.
// The runner gets all values of its row in table order, not just the changed one.
bool PlaneWorkbench::SetParameter(size_t row, size_t index, int value) {
  if (row >= classifiers.size() || index >= classifiers[row].parameters.size()) return false;
  PlaneParameter& parameter = classifiers[row].parameters[index];
  parameter.value = std::clamp(value, parameter.least, parameter.most);
  std::vector<int> values;
  for (const PlaneParameter& each : classifiers[row].parameters) values.push_back(each.value);
  // What the runner learned stays until its next run: the plane shows that run.
  runners[row]->SetParameters(values);
  return true;
}

void PlaneWorkbench::FinishRun(size_t row) {
  lastRunRow = static_cast<int>(row);
  const PlaneClassifierRow& classifier = classifiers[row];
  const std::string started =
      RunStartedText(classifier, timeFormatter.FormatTimeStamp(TS_YMD_HMS_MS));
  // What the plane showed, for a run the user stops.
  const ClassGrid lastComplete = classGrid;
  // Taken before ClearClassGrid, which resets paintedBy.
  const PlaneClassifier* lastPainter = paintedBy;
  // This clears an old stop request, so it has to come before the run first asks for one.
  surface.RunStarting();
  ClearClassGrid();
  PlaneClassifier& runner = *runners[row];
  if (runner.Curve() != nullptr) curveRunner = &runner;
  const bool completed = runner.FillUnlessStopped(
      pointStore, classGrid, [this] { surface.RepaintPlane(); },
      [this] { return surface.StopRequested(); }, surface.ShowsPlane());
  // A request that arrives after the last step still counts, even though the run completed.
  const bool stopped = !completed || surface.StopRequested();
  surface.RunFinished();
  if (stopped) {
    // Puts back the cells of the last complete run; no report, error or log file entry is made for
    // a stopped one.
    classGrid = lastComplete;
    // The runner now holds the stopped run, no longer what the plane shows.
    paintedBy = lastPainter == &runner ? nullptr : lastPainter;
    WriteLog(RUN_STOPPED_TEXT);
    surface.RepaintPlane();
    return;
  }
  const RunReport report = runner.Report();
  if (!report.logMessage.empty()) WriteLog(report.logMessage);
  if (!report.reportText.empty()) {
    AppendBoostingReport(BoostingReportPath(timeFormatter.FormatTimeStamp(TS_FILE_STAMP)),
                         report.reportText);
  }
  // Both errors are measured on the finished grid, so they have to follow the run and cannot be
  // taken from a stopped one.
  const double trainingError = RegionError(pointStore, classGrid);
  const double testError = TestError(pointStore, classGrid);
  const std::string finished = RunFinishedText(
      classifier, started, timeFormatter.FormatTimeStamp(TS_YMD_HMS_MS), trainingError, testError);
  AppendRunLog(finished);
  WriteLog(finished);
  // Set only for a complete run; from here VoteAfter can answer for a runner with a curve.
  paintedBy = &runner;
  surface.RepaintPlane();
}
