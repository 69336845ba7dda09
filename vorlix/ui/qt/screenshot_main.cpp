// SPDX-License-Identifier: BSD-3-Clause
// vorlix-screenshot [MODE] SET IMAGE: starts the window program on the
// training set SET, makes test points, runs boosting, and saves the main
// window as it is then shown to IMAGE (PNG). With --side-by-side the window
// shows every classifier's panel instead (and runs nothing from the tool
// bar), with --side-by-side-large the same at 1920 x 1080; with --curve it
// shows the boosting curve's window beside it, both in the picture; with
// --import SET is a table and the picture is of the import dialog for it.
// For the README's pictures of the program.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <string>

#include "shared/local_clock.h"
#include "vorlix/tables/import_choices.h"
#include "vorlix/ui/qt/import_dialog.h"
#include "vorlix/ui/qt/main_frame.h"
#include "vorlix/ui/qt/vorlix_app.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

namespace {

void RunEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if ((argc != 3 && argc != 4) ||
      (argc == 4 && mode != "--side-by-side" && mode != "--side-by-side-large" &&
       mode != "--curve" && mode != "--import")) {
    std::fputs("usage: vorlix-screenshot [--side-by-side | --side-by-side-large | --curve | "
               "--import] TRAINING_SET IMAGE.png\n",
               stderr);
    return 2;
  }
  const char* set = argv[argc - 2];
  const char* image = argv[argc - 1];
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (mode == "--import") {
    ImportChoices choices;
    std::string error;
    if (!ReadImportChoices(set, &choices, &error)) {
      std::fprintf(stderr, "vorlix-screenshot: %s\n", error.c_str());
      return 1;
    }
    window::ImportDialog dialog(nullptr, choices);
    dialog.resize(520, 420);
    dialog.show();
    RunEventsFor(500);
    return dialog.grab().save(QString::fromLocal8Bit(image), "PNG") ? 0 : 1;
  }
  const SystemClock clock;
  WindowDialogs dialogs;
  CVorlixApp app;
  if (!app.InitInstance({QString::fromLocal8Bit(set)}, clock, dialogs)) return 1;
  window::CMainFrame& frame = *app.MainFrame();
  QElapsedTimer waited;
  waited.start();
  while (!frame.windowHandle()->isExposed() && waited.elapsed() < 5000) RunEventsFor(10);
  if (mode == "--side-by-side" || mode == "--side-by-side-large") {
    if (mode == "--side-by-side-large") {
      frame.resize(1920, 1080);
      RunEventsFor(300);
    }
    frame.PlaneView()->SetSideBySide(true);
    frame.PlaneView()->OnMakeTestPoints();
  } else {
    if (mode == "--curve") {
      frame.CurveDock()->toggleViewAction()->trigger();
      RunEventsFor(300);
    }
    frame.PlaneView()->OnMakeTestPoints();
    frame.PlaneView()->Plane().OnRunBoosting();
  }
  RunEventsFor(300);
  QImage shot = frame.screen()->grabWindow(frame.winId()).toImage();
  if (mode == "--curve") {
    // Both windows, from the screen.
    const QRect both = frame.frameGeometry().united(frame.CurveDock()->frameGeometry());
    shot = frame.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height()).toImage();
  }
  if (!shot.save(QString::fromLocal8Bit(image), "PNG")) {
    std::fprintf(stderr, "vorlix-screenshot: cannot write %s\n", image);
    return 1;
  }
  return 0;
}
