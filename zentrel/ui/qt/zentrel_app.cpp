// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/zentrel_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <clocale>

#include "zentrel/ui/qt/about_box.h"
#include "zentrel/ui/qt/main_frame.h"
#include "zentrel/ui/qt/shell_icons.h"
#include "zentrel/ui/qt/zentrel_doc.h"
#include "zentrel/ui/qt/zentrel_view.h"

namespace {

const QString RECENT_FILE_SECTION = QStringLiteral("Recent File List");

QSettings ProfileSettings() {
  return QSettings(QString::fromLatin1(SETTINGS_KEY), QString::fromLatin1(SETTINGS_APPLICATION));
}

}  // namespace

CZentrelApp::CZentrelApp(const LocalClock& clock) : clock(clock) {}

CZentrelApp::~CZentrelApp() = default;

void CZentrelApp::LoadStdProfileSettings() {
  QSettings settings = ProfileSettings();
  settings.beginGroup(RECENT_FILE_SECTION);
  recentFiles.clear();
  for (int i = 1; i <= RECENT_FILE_COUNT; ++i) {
    const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!file.isEmpty()) recentFiles.push_back(file);
  }
}

void CZentrelApp::AddToRecentFileList(const QString& path) {
  recentFiles.removeAll(path);
  recentFiles.prepend(path);
  while (recentFiles.size() > RECENT_FILE_COUNT) recentFiles.removeLast();
  QSettings settings = ProfileSettings();
  settings.beginGroup(RECENT_FILE_SECTION);
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
    const QString key = QStringLiteral("File%1").arg(i + 1);
    if (i < recentFiles.size()) {
      settings.setValue(key, recentFiles[i]);
    } else {
      settings.remove(key);
    }
  }
  if (frame) frame->UpdateRecentFileMenu();
}

int CZentrelApp::InitInstance() {
  LoadStdProfileSettings();
  document = std::make_unique<CZentrelDoc>();
  if (!document->OnNewDocument()) return 0;
  auto* view = new CZentrelView(clock);
  frame = std::make_unique<CMainFrame>(*this, view);
  // The view's first update comes before the frame would be shown, and
  // the program ends inside it.
  return view->OnInitialUpdate();
}

void CZentrelApp::OnAppAbout() {
  CAboutBox about(frame.get());
  about.exec();
}

void CZentrelApp::OnFileNew() {
  if (document) document->OnNewDocument();
}

void CZentrelApp::OnFileOpen() {
  const QString path = QFileDialog::getOpenFileName(frame.get());
  if (path.isEmpty()) return;
  // The document reads nothing; the file only joins the recent list.
  if (document) document->Serialize();
  AddToRecentFileList(path);
}

int RunZentrel(const LocalClock& clock) {
  // Qt took the user's locale at start; numbers stay as the C library
  // writes and reads them in the "C" locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(ZentrelIcon());
  CZentrelApp app(clock);
  return app.InitInstance();
}
