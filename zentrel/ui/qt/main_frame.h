// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QMainWindow>

class CZentrelApp;
class CZentrelView;
class QMenu;
struct FrameCommands;

// The program's frame window: toolbar 128, the status bar with its three
// indicators, menu 128 and its accelerators. It is created hidden and
// never shown: the view's first update ends the program before that.
class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  // The application must outlive the frame; the frame takes the view.
  CMainFrame(CZentrelApp& app, CZentrelView* view);

  QMenu* RecentFileMenu() const { return recentFileMenu; }
  // Lists the application's recent files, greyed when there are none.
  void UpdateRecentFileMenu();

 private:
  void ConnectCommands(const FrameCommands& commands);
  void CreateMenus(const FrameCommands& commands);
  void CreateToolBar(const FrameCommands& commands);
  void CreateStatusBar();

  CZentrelApp& app;
  CZentrelView* view;
  QMenu* recentFileMenu = nullptr;
};
