// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/window_surface.h"

#include <QFile>
#include <QScreen>
#include <QWidget>
#include <utility>

#include "vorlix/ui/qt/log_view.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

namespace window {

namespace {

// Longest time a run goes without letting the window repaint.
constexpr qint64 RUN_EVENTS_INTERVAL_MS = 50;

std::string LocalPath(const QString& path) {
  return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

}  // namespace

void WindowSurface::Attach(QWidget* mainFrame, CLogView* logPane, CVorlixView* planePane,
                           std::function<void(const QString&)> titleSetter,
                           std::function<void(const QString&)> fileUsed) {
  frame = mainFrame;
  log = logPane;
  plane = planePane;
  setTitle = std::move(titleSetter);
  noteFileUsed = std::move(fileUsed);
}

void WindowSurface::RepaintPlane() {
  if (plane != nullptr) plane->RepaintNow();
  // A run lets the rest of the window repaint, and Esc through, now and then.
  if (runGate != nullptr && runGate->IsOpen() &&
      (!sinceRepaintLetGo.isValid() || sinceRepaintLetGo.elapsed() >= RUN_EVENTS_INTERVAL_MS)) {
    LetWindowRepaint();
    sinceRepaintLetGo.start();
  }
}

void WindowSurface::AttachStopControl(QWidget* stopControl) {
  runGate = std::make_unique<RunInputGate>(stopControl);
}

void WindowSurface::RunStarting() {
  if (plane != nullptr) plane->HoldSize(true);
  if (runGate != nullptr) runGate->Open();
  stopChecks = 0;
  // The run's first repaint lets the window turn.
  sinceRepaintLetGo.invalidate();
}

void WindowSurface::RunFinished() {
  if (runGate != nullptr) runGate->Close();
  // A size the window got meanwhile reaches the plane now.
  if (plane != nullptr) plane->HoldSize(false);
}

bool WindowSurface::StopRequested() {
  if (stopCheckHook) stopCheckHook(++stopChecks);
  return runGate != nullptr && runGate->StopRequested();
}

void WindowSurface::RepaintMainWindow() {
  if (plane != nullptr) plane->RepaintNow();
  if (frame != nullptr) frame->repaint();
}

void WindowSurface::GrowWindowForPlane(int planeWidth, int planeHeight) {
  if (frame == nullptr || plane == nullptr) {
    if (plane != nullptr) plane->Plane().OnWindowGrown();
    return;
  }
  // The plane takes all of the frame's growth (the log pane keeps its height),
  // but the frame grows no further than its screen holds: its status bar and
  // tool bar stay in reach, and the plane gets less than it asked.
  const QSize asked =
      (plane->WidgetSizeFor(QSize(planeWidth, planeHeight)) - plane->size()).expandedTo(QSize(0, 0));
  QSize room = asked;
  if (const QScreen* screen = frame->screen()) {
    const QSize decoration = frame->frameGeometry().size() - frame->size();
    const QSize most = screen->availableGeometry().size() - decoration;
    room = room.boundedTo((most - frame->size()).expandedTo(QSize(0, 0)));
  }
  plane->ExpectGrowth(QSize(planeWidth, planeHeight));
  if (room != asked) {
    // The rest the plane gets in its pane, which then scrolls.
    plane->setMinimumSize(plane->WidgetSizeFor(QSize(planeWidth, planeHeight)));
  }
  if (!room.isNull()) frame->resize(frame->size() + room);
  frame->show();
}

void WindowSurface::ShowMessageBox(const std::string& text, MessageIcon icon) {
  // The box takes the user's input even while a run goes on.
  if (runGate != nullptr) runGate->Pause();
  dialogs.ShowMessageBox(frame, QString::fromStdString(text), icon);
  if (runGate != nullptr) runGate->Resume();
}

bool WindowSurface::AskImportOptions(const ImportChoices& choices, PlaneImportOptions* options) {
  return dialogs.AskImportOptions(frame, choices, options);
}

std::string WindowSurface::AskOpenFileName() {
  lastChosenFile = std::exchange(preparedOpenName, QString());
  if (lastChosenFile.isEmpty()) lastChosenFile = dialogs.AskOpenFileName(frame);
  return LocalPath(lastChosenFile);
}

std::string WindowSurface::AskSaveFileName() {
  lastChosenFile = dialogs.AskSaveFileName(frame);
  return LocalPath(lastChosenFile);
}

void WindowSurface::SetDocumentTitle(const std::string& title) {
  // The title is set only when a file was loaded or saved.
  if (noteFileUsed && !lastChosenFile.isEmpty()) noteFileUsed(lastChosenFile);
  if (setTitle) setTitle(QFile::decodeName(QByteArray::fromStdString(title)));
}

void WindowSurface::ShowLogText(const std::string& wholeText) {
  if (log != nullptr) log->ShowText(wholeText);
}

}  // namespace window
