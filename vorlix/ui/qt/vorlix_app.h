// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>
#include <memory>

#include "shared/local_clock.h"
#include "vorlix/ui/qt/vorlix_doc.h"

class WindowDialogs;

namespace window {
class CMainFrame;
}

// The application: the settings, the document and the main frame.
class CVorlixApp {
 public:
  // Files kept in the recent-file list.
  static constexpr int RECENT_FILE_COUNT = 4;
  // The main frame's outer size at every start.
  static constexpr int START_WIDTH = 600;
  static constexpr int START_HEIGHT = 600;

  CVorlixApp();
  ~CVorlixApp();
  CVorlixApp(const CVorlixApp&) = delete;
  CVorlixApp& operator=(const CVorlixApp&) = delete;

  // Builds the document and the main frame, shows it 600 x 600, and loads the
  // training set `trainingSetFile`, if one was named on the command line. The clock and the dialogs
  // must outlive the application. False when the program cannot start.
  bool InitInstance(const QString& trainingSetFile, const LocalClock& clock,
                    WindowDialogs& dialogs);

  window::CMainFrame* MainFrame() const { return mainFrame.get(); }
  CVorlixDoc& Document() { return document; }
  QStringList RecentFiles() const;

 private:
  void AddToRecentFiles(const QString& path);

  CVorlixDoc document;
  std::unique_ptr<window::CMainFrame> mainFrame;
};

// The program: Qt's application object, then the workbench on the system
// clock and real dialogs. Returns the process's exit status.
int RunVorlix(int argc, char** argv);
