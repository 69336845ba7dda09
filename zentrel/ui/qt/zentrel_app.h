// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>
#include <memory>

#include "shared/local_clock.h"

class CMainFrame;
class CZentrelDoc;
class CZentrelView;

// Where the framework's per-user settings live, and how many recent
// files it keeps.
inline constexpr const char* SETTINGS_KEY = "Local AppWizard-Generated Applications";
inline constexpr const char* SETTINGS_APPLICATION = "Zentrel";
inline constexpr int RECENT_FILE_COUNT = 4;

// The application: settings, then the document, the hidden frame and the
// view, whose first update runs the whole program.
class CZentrelApp final {
 public:
  // The clock must outlive the application.
  explicit CZentrelApp(const LocalClock& clock);
  ~CZentrelApp();
  CZentrelApp(const CZentrelApp&) = delete;
  CZentrelApp& operator=(const CZentrelApp&) = delete;

  // Returns the process's exit status: 0, or 255 after a codebook format
  // error.
  int InitInstance();

  void OnAppAbout();
  void OnFileNew();
  void OnFileOpen();
  void AddToRecentFileList(const QString& path);
  const QStringList& RecentFiles() const { return recentFiles; }

 private:
  void LoadStdProfileSettings();

  const LocalClock& clock;
  QStringList recentFiles;
  std::unique_ptr<CZentrelDoc> document;
  std::unique_ptr<CMainFrame> frame;
};

// The window program from start to end: the "C" numeric locale put back
// after the toolkit set the user's, then the application. Returns the
// process's exit status.
int RunZentrel(const LocalClock& clock);
