// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QScrollArea>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <map>

#include "shared/local_clock.h"
#include "vorlix/ui/qt/window_surface.h"

class CVorlixDoc;
class WindowDialogs;

namespace window {

class CLogView;
class CurvePane;
class CVorlixView;

// The main window: the tool bar, the log pane above the plane in a splitter,
// the status bar with the lock-key indicators, the menu and the accelerators.
// The tool bar's commands go to the active view, which is always the plane.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // The log pane's height while the frame is tall enough.
  static constexpr int LOG_PANE_HEIGHT = 250;

  // The document, the clock and the dialogs must outlive the frame;
  // fileUsed hears of every file loaded or saved, for the recent-file list.
  CMainFrame(CVorlixDoc& document, const LocalClock& clock, WindowDialogs& dialogs,
             std::function<void(const QString&)> fileUsed);
  ~CMainFrame() override;

  CVorlixView* PlaneView() const { return planeView; }
  CLogView* LogView() const { return logView; }
  QWidget* ActiveView() const { return activeView; }
  QToolBar* ToolBar() const { return toolBar; }
  CurvePane* Curve() const { return curvePane; }
  QDockWidget* CurveDock() const { return curveDock; }
  // The parameters of the rows turned on, a slider each.
  QDockWidget* ParametersDock() const { return parametersDock; }
  WindowSurface& Surface() { return surface; }

  // Gives the log pane its height; the plane takes the rest.
  void LayOutPanes();
  void SetActiveView(QWidget* view);
  void OnAppAbout();
  // File, Import Table: the open dialog shows the tables first.
  void OnImportTable();
  // File, Save Picture: what the plane pane shows, as a PNG file.
  void OnSavePicture();
  void OnGettingStarted();

 private:
  void OnCreateClient();
  void CreateToolBar();
  void CreateStatusBar();
  void CreateMenu();
  void CreateAccelerators();
  void CreateCurvePane(QMenu* view);
  // The View menu's entries that turn on the rows beyond the standard ones,
  // and the pane of their parameters (main_frame_rows.cpp).
  void CreateRowsOnRequest(QMenu* view);
  void TurnOnRow(size_t row, bool on);
  void RefreshCurve();
  void PlaceCurveBesidePlane();
  void ShowTableLabels();
  void ActivateNextPane(int step);
  void UpdateCaption();
  void UpdateLockIndicators();
  // Runs a command of the plane view if it is the active view.
  void RouteToPlane(void (CVorlixView::*command)());
  // Runs the classifier of this row of the core's table the same way.
  void RunClassifierOnPlane(size_t row);
  // A run log, a report or a file that could not be written or read is told
  // in the status bar, once.
  void TellFileProblems();

  CVorlixDoc& document;
  WindowDialogs& dialogs;
  WindowSurface surface;
  QSplitter* splitter = nullptr;
  QScrollArea* planeScroll = nullptr;
  QToolBar* toolBar = nullptr;
  QLabel* capsIndicator = nullptr;
  QLabel* numIndicator = nullptr;
  QLabel* scrollIndicator = nullptr;
  QLabel* tableLabels = nullptr;
  QTimer lockPoll;
  CLogView* logView = nullptr;
  CVorlixView* planeView = nullptr;
  QWidget* activeView = nullptr;
  QDockWidget* curveDock = nullptr;
  CurvePane* curvePane = nullptr;
  QDockWidget* parametersDock = nullptr;
  // By row of the classifier table, for the rows beyond the standard ones.
  std::map<size_t, QAction*> rowActions;
  std::map<size_t, QWidget*> rowParameters;
  QWidget* gettingStarted = nullptr;
};

}  // namespace window
