// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/vorlix_app.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QScreen>
#include <QSettings>
#include <clocale>
#include <cstdio>
#include <string>

#include "shared/qt/leak_check.h"
#include "shared/qt/window_start.h"
#include "shared/standard_options.h"

#include "vorlix/ui/qt/main_frame.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

namespace {

// Starts the program and keeps its recent-file list in QSettings. RunVorlix answers the standard
// options, creates Qt's application object, sets the number locale and the start folder, and then
// has InitInstance join the document to the main frame and show it. The frame reports file paths
// back through a callback to AddToRecentFiles, which rewrites the stored list. An inner scope ends
// the window's life before the leak check.
constexpr const char* SETTINGS_ORGANISATION = "Local AppWizard-Generated Applications";
constexpr const char* SETTINGS_APPLICATION = "Vorlix";
constexpr const char* RECENT_FILE_GROUP = "Recent File List";

// Stored keys count from 1: index 0 is File1 and index 3 is File4.
QString RecentFileKey(int index) { return QString("File%1").arg(index + 1); }

}  // namespace

CVorlixApp::CVorlixApp() = default;

CVorlixApp::~CVorlixApp() = default;

// Empty slots are skipped, so the list can be shorter than RECENT_FILE_COUNT.
QStringList CVorlixApp::RecentFiles() const {
  QSettings settings(SETTINGS_ORGANISATION, SETTINGS_APPLICATION);
  settings.beginGroup(RECENT_FILE_GROUP);
  QStringList files;
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    const QString file = settings.value(RecentFileKey(i)).toString();
    if (!file.isEmpty()) files << file;
  }
  return files;
}

// Moves a known file to the front: with A, B, C, D stored, adding C gives C, A, B, D, while adding
// E drops D. Paths are made absolute first, so one file named in two ways takes one slot.
void CVorlixApp::AddToRecentFiles(const QString& path) {
  QStringList files = RecentFiles();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  files.removeAll(absolute);
  files.prepend(absolute);
  QSettings settings(SETTINGS_ORGANISATION, SETTINGS_APPLICATION);
  settings.beginGroup(RECENT_FILE_GROUP);
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    if (i < files.size()) {
      settings.setValue(RecentFileKey(i), files[i]);
    } else {
      settings.remove(RecentFileKey(i));
    }
  }
}

bool CVorlixApp::InitInstance(const QString& trainingSetFile, const LocalClock& clock,
                              WindowDialogs& dialogs) {
  document.OnNewDocument();
  mainFrame = std::make_unique<window::CMainFrame>(
      document, clock, dialogs, [this](const QString& path) { AddToRecentFiles(path); });
  // The outer size, whatever the previous run had; a window manager's frame
  // counts, once it is known. A screen too small for it (a small one, or a
  // large scale) gets a window that it holds whole.
  QSize start(START_WIDTH, START_HEIGHT);
  if (const QScreen* screen = mainFrame->screen()) {
    start = start.boundedTo(screen->availableGeometry().size());
  }
  mainFrame->resize(start);
  mainFrame->show();
  const QSize frameExtra = mainFrame->frameGeometry().size() - mainFrame->size();
  if (!frameExtra.isEmpty()) mainFrame->resize(start - frameExtra);
  mainFrame->LayOutPanes();
  if (!trainingSetFile.isEmpty()) {
    // The answer is set before the load starts, so the load can take it in place of asking.
    mainFrame->Surface().AnswerNextOpenWith(trainingSetFile);
    mainFrame->PlaneView()->OnLoadTrainingSet();
  }
  return true;
}

int RunVorlix(int argc, char** argv) {
  if (const auto status =
          AnswerStandardOptions(argc, argv, "vorlix", StartHelpText(Workbench::Vorlix))) {
    return *status;
  }
  if (const auto status = RefuseUnknownOptions(Workbench::Vorlix, argc, argv)) return *status;
  window::ReturnLargeBuffersWhenFreed();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("io.github.zentrelvorlix.vorlix");
  // The plane is an OpenGL widget. Qt's platforms that show no window
  // (offscreen, minimal) cannot compose one, even where they make a
  // context, and its first paint would crash; a display with no OpenGL
  // cannot draw it either.
  const QString platform = QGuiApplication::platformName();
  const bool showsWindows = platform != "offscreen" && platform != "minimal";
  if (!showsWindows || !QOpenGLContext().create()) {
    const QString message =
        QString("vorlix: cannot draw the plane: Qt's platform \"%1\" %2")
            .arg(platform, showsWindows ? "offers no OpenGL" : "shows no OpenGL window");
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    // A box only where someone may see it and close it.
    if (showsWindows) QMessageBox::critical(nullptr, "Vorlix", message);
    return 1;
  }
  // Qt took the user's locale; the C library's numbers stay in the "C" one.
  std::setlocale(LC_NUMERIC, "C");
  std::string trainingSetFile;
  if (const auto status = EnterWindowStartFolder(Workbench::Vorlix, "Vorlix", &trainingSetFile)) {
    return *status;
  }
  QApplication::setApplicationName(SETTINGS_APPLICATION);
  QApplication::setOrganizationName(SETTINGS_ORGANISATION);
  const SystemClock clock;
  WindowDialogs dialogs;
  int status = 0;
  {
    CVorlixApp app;
    if (!app.InitInstance(QFile::decodeName(trainingSetFile.c_str()), clock, dialogs)) return 0;
    status = QApplication::exec();
  }
  LookForLeaksWhileDriversAreLoaded();
  return status;
}
