// SPDX-License-Identifier: BSD-3-Clause
// vorlix-screenshot [--side-by-side | --curve] SET IMAGE: starts the window
// program on the training set SET, makes test points, runs boosting, and
// saves the main window as it is then shown to IMAGE (PNG). With
// --side-by-side the window, made larger, shows every classifier's panel
// instead (and runs nothing from the tool bar); with --curve it shows the
// boosting curve beside the plane. For the README's pictures of the program.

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
  if ((argc != 3 && argc != 4) || (argc == 4 && mode != "--side-by-side" && mode != "--curve")) {
    std::fputs("usage: vorlix-screenshot [--side-by-side | --curve] TRAINING_SET IMAGE.png\n",
               stderr);
    return 2;
  }
  const char* set = argv[argc - 2];
  const char* image = argv[argc - 1];
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const SystemClock clock;
  WindowDialogs dialogs;
  CVorlixApp app;
  if (!app.InitInstance({QString::fromLocal8Bit(set)}, clock, dialogs)) return 1;
  window::CMainFrame& frame = *app.MainFrame();
  QElapsedTimer waited;
  waited.start();
  while (!frame.windowHandle()->isExposed() && waited.elapsed() < 5000) RunEventsFor(10);
  if (mode == "--side-by-side") {
    frame.resize(1000, 760);
    RunEventsFor(300);
    frame.PlaneView()->SetSideBySide(true);
    frame.PlaneView()->OnMakeTestPoints();
  } else {
    if (mode == "--curve") {
      frame.resize(1000, 600);
      frame.CurveDock()->show();
      RunEventsFor(300);
    }
    frame.PlaneView()->OnMakeTestPoints();
    frame.PlaneView()->Plane().OnRunBoosting();
  }
  RunEventsFor(300);
  const QImage shot = frame.screen()->grabWindow(frame.winId()).toImage();
  if (!shot.save(QString::fromLocal8Bit(image), "PNG")) {
    std::fprintf(stderr, "vorlix-screenshot: cannot write %s\n", image);
    return 1;
  }
  return 0;
}
