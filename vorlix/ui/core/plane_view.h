// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"
#include "vorlix/tables/plane_import.h"
#include "vorlix/ui/core/plane_surface.h"
#include "vorlix/ui/core/time_stamps.h"

// The plane never grows past this many pixels in either direction to make
// room for points: a file can bring coordinates of two billion.
constexpr int MAX_PLANE_SIDE = 8192;

// The plane workbench without its window: the points, classGrid, the plane's size
// and every command of the toolbar. What it shows goes through the surface.
class PlaneWorkbench {
 public:
  // The workbench keeps a copy of the table; its rows are the classifiers
  // the tool bar runs.
  PlaneWorkbench(PlaneSurface& surface, const LocalClock& clock,
                 const PlaneClassifierTable& classifiers = StandardClassifiers());
  PlaneWorkbench(const PlaneWorkbench&) = delete;
  PlaneWorkbench& operator=(const PlaneWorkbench&) = delete;

  // The plane became cx x cy pixels: classGrid is emptied to that many zeros.
  void OnSize(int cx, int cy);
  // The window has answered GrowWindowForPlane: the command that asked goes
  // on at the plane's present size, then the input that came meanwhile.
  void OnWindowGrown();
  // True from a request to grow the window until its answer. Clicks and
  // commands that come meanwhile wait, in order, as they would in a window
  // that takes no input while a command runs.
  bool WaitingForWindow() const { return waitingForWindow; }
  // A mouse button released at client position (x, y).
  void OnLeftButtonUp(int x, int y);
  void OnRightButtonUp(int x, int y);

  // The toolbar's commands.
  void OnMakeTestPoints();
  void OnClear();
  void OnLoadTrainingSet();
  void OnSaveTrainingSet();
  // Runs the classifier of this row of the table.
  void OnRunClassifier(size_t row);
  // The same by batch word, for callers that name one of the three.
  void OnRunNearestNeighbour() { OnRunClassifier("nn"); }
  void OnRunTree() { OnRunClassifier("tree"); }
  void OnRunBoosting() { OnRunClassifier("boost"); }
  // Ctrl+Z: takes back the last training point placed with the mouse, and
  // the one before at the next press, as long as nothing else moved the
  // points meanwhile (a test split, a load, clearing the plane).
  void OnUndoPoint();

  // Adds a training point, telling the user when the array is full.
  bool AddPoint(uint8_t type, int x, int y, bool redraw);
  bool ClearClassGrid();
  // Grows the window until the training points near or beyond the plane's
  // right and bottom edges lie 20 pixels inside; it never shrinks it. What
  // follows in the command runs once the window has grown (see OnWindowGrown).
  void FitWindowToPoints(std::function<void()> then = {});

  const PlaneClassifierTable& Classifiers() const { return classifiers; }
  // The window's control of parameter `index` of `row`: the value, held to
  // the parameter's bounds, is what the row's next run uses. False for a row
  // or parameter the table lacks.
  bool SetParameter(size_t row, size_t index, int value);
  // The row of the last run started from the tool bar, -1 before any.
  int LastRunRow() const { return lastRunRow; }
  // The errors after each iteration of the latest tool-bar run of a
  // classifier that has them, up to date while it runs; nullptr before one.
  const BoostingCurve* Curve() const {
    return curveRunner != nullptr ? curveRunner->Curve() : nullptr;
  }
  const ClassGrid& Grid() const { return classGrid; }
  // The vote after this iteration of the curve's run, in a grid of
  // classGrid's size: what a drag along the curve shows on the plane. False
  // while the plane shows anything but that finished run.
  bool VoteAfter(int iteration, ClassGrid& grid) const;
  // How sure the classifier whose finished run classGrid shows is of each
  // cell (see PlaneClassifier::Shades); false while a run goes on, before
  // the first and once classGrid is emptied.
  bool Shades(std::vector<uint8_t>& shades) const {
    return paintedBy != nullptr && paintedBy->Shades(shades) &&
           shades.size() == classGrid.Cells().size();
  }
  const PointStore& Points() const { return pointStore; }
  // The labels of the table the points were imported from; nullptr when
  // they were placed or loaded as a training set.
  const PlaneLabels* Labels() const { return labels.xName.empty() ? nullptr : &labels; }
  // The points now are those of a table with these labels (vorlix-batch's
  // load of the set its import wrote).
  void SetLabels(const PlaneLabels& tableLabels) { labels = tableLabels; }
  float ViewWidth() const { return viewWidth; }
  float ViewHeight() const { return viewHeight; }

 private:
  // Runs a click or command now, or keeps it for later while the window grows.
  void Perform(std::function<void()> command);
  void OnRunClassifier(const char* batchWord);
  void FinishRun(size_t row);
  // A click's training point, which Ctrl+Z can take back.
  void PlacePoint(uint8_t type, int x, int y);
  void MakeTestPointsNow();
  void LoadTrainingSetNow();
  // A CSV or ARFF table chosen to load: its points scaled into the plane.
  void LoadTableNow(const std::string& path);
  void SaveTrainingSetNow();
  void ReturnTestPoints();

  PlaneSurface& surface;
  PlaneClassifierTable classifiers;
  int lastRunRow = -1;
  // One classifier per row, keeping what its last run learned.
  std::vector<std::unique_ptr<PlaneClassifier>> runners;
  const PlaneClassifier* curveRunner = nullptr;
  // The classifier whose finished run classGrid shows, if any.
  const PlaneClassifier* paintedBy = nullptr;
  CRandomPicker randomPicker;
  ClassGrid classGrid;
  // trainingPoints, testPoints and their counts.
  PointStore pointStore;
  // The plane's size in whole pixels; 0 before the first resize.
  float viewWidth = 0;
  float viewHeight = 0;
  TimeStampFormatter timeFormatter;
  bool waitingForWindow = false;
  std::function<void()> afterGrowth;
  std::deque<std::function<void()>> waitingInput;
  // The points placed with the mouse, the last one last, each in the slot it took.
  struct PlacedPoint {
    int slot;
    PlanePoint point;
  };
  std::vector<PlacedPoint> placedPoints;
  PlaneLabels labels;
};
