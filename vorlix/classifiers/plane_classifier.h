// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorlix/classifiers/boosting_curve.h"
#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"

// What a run leaves beside its entry in the run log: a message the log pane
// shows before the entry, and the text of a report file of the run's own.
// Both empty when the run has none.
struct RunReport {
  std::string logMessage;
  std::string reportText;
};

// One plane classifier. An object keeps what its last run learned until the
// next run; it holds no reference to the points or the grid between calls.
class PlaneClassifier {
 public:
  virtual ~PlaneClassifier() = default;

  // Fills classGrid, which the caller has cleared to 0, from the training
  // points. afterIteration is called each time an iteration has changed
  // classGrid (boosting, once a tree); a classifier of one step need not call
  // it. Nothing else may touch the points or classGrid meanwhile.
  virtual void Fill(const PointStore& points, ClassGrid& classGrid,
                    const std::function<void()>& afterIteration) = 0;
  // The same, asking stopRequested after each iteration: false, classGrid
  // holding only what was painted so far, once it says so. A classifier of
  // one step runs to its end. Without showIterations nothing is painted
  // between iterations that the end does not paint anyway.
  virtual bool FillUnlessStopped(const PointStore& points, ClassGrid& classGrid,
                                 const std::function<void()>& afterIteration,
                                 const std::function<bool()>& /*stopRequested*/,
                                 bool /*showIterations*/) {
    Fill(points, classGrid, afterIteration);
    return true;
  }
  // What the last run leaves for the log; nothing by default.
  virtual RunReport Report() const { return {}; }
  // The errors after each iteration of the last run, kept up to date while
  // it runs (up to the iteration before the one afterIteration reports);
  // nullptr for a classifier of one step.
  virtual const BoostingCurve* Curve() const { return nullptr; }
  // How sure the last run was of each cell of the grid it filled, row by
  // row, from 0 (a tie) to 255 (sure). False, and shades untouched, when the
  // classifier cannot say.
  virtual bool Shades(std::vector<uint8_t>& /*shades*/) const { return false; }
  // Fills classGrid with the last finished run's vote after this iteration
  // (from 0) of its curve, as the run would have painted it had it stopped
  // there. False, and classGrid untouched, for a classifier of one step, an
  // iteration the curve does not hold or a grid of another size.
  virtual bool PaintVoteAfter(int /*iteration*/, ClassGrid& /*classGrid*/) const { return false; }
  // The values of the row's parameters, in the row's order, before a run.
  virtual void SetParameters(const std::vector<int>& /*values*/) {}
};

// A whole-number setting of a classifier, "--param knn.k=7".
struct PlaneParameter {
  const char* key;
  int value;
  int least;
  int most;
};

// One row of the classifier table: all that the workbench, its window and the
// batch tool know of a classifier.
struct PlaneClassifierRow {
  const char* batchWord;   // the vorlix-batch command, "boost"
  const char* batchHelp;   // that command's line in the usage, after the word
  const char* buttonImage;  // the text of the tool-bar button's image, "S"
  const char* actionName;  // the tool-bar action's object name
  int toolBarPlace;        // buttons go left to right by this number
  bool separatorAfter;     // a separator follows the button
  const char* panelTitle;  // the side-by-side panel's name
  int maxIterations;       // how often a run may call afterIteration; 0 for none
  // The run log entry's first part, with the time stamp of the start.
  std::string (*startedText)(const std::string& stamp);
  // What the finished entry says between its stamp and the errors.
  const char* finishedText;
  // The classifier as the workbench runs it, and as it is literally defined
  // (the yardstick of the differential tests and benchmarks).
  std::unique_ptr<PlaneClassifier> (*makeFast)();
  std::unique_ptr<PlaneClassifier> (*makeLiteral)();
  // What the tool-bar button says it does: its tool tip and status-bar text.
  const char* buttonTip = nullptr;
  const char* buttonPrompt = nullptr;
  // Its settings; the rows of the workbench's own have none.
  std::vector<PlaneParameter> parameters = {};
};

using PlaneClassifierTable = std::vector<PlaneClassifierRow>;

// nearest neighbour, the tree and boosting, in the order of the batch tool's
// usage and of the side-by-side panels.
const PlaneClassifierTable& StandardClassifiers();

// Every row: the standard ones, then those for tables of any origin (k
// nearest neighbours, the impurity tree, multi-class boosting), which the
// batch tool takes when its command line names them.
const PlaneClassifierTable& AllPlaneClassifiers();

// The row's fast classifier with the row's parameter values.
std::unique_ptr<PlaneClassifier> MakePlaneClassifier(const PlaneClassifierRow& row);

// The row whose batch word this is, or nullptr.
const PlaneClassifierRow* FindClassifier(const PlaneClassifierTable& table, const std::string& word);
