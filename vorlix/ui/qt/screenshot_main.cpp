// vorlix-screenshot SET IMAGE: starts the window program on the training set
// SET, makes test points, runs boosting, and saves the main window as it is
// then shown to IMAGE (PNG). For the README's picture of the program.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <clocale>
#include <cstdio>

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
  if (argc != 3) {
    std::fputs("usage: vorlix-screenshot TRAINING_SET IMAGE.png\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const SystemClock clock;
  WindowDialogs dialogs;
  CVorlixApp app;
  if (!app.InitInstance({QString::fromLocal8Bit(argv[1])}, clock, dialogs)) return 1;
  window::CMainFrame& frame = *app.MainFrame();
  QElapsedTimer waited;
  waited.start();
  while (!frame.windowHandle()->isExposed() && waited.elapsed() < 5000) RunEventsFor(10);
  frame.PlaneView()->OnMakeTestPoints();
  frame.PlaneView()->Plane().OnRunBoosting();
  RunEventsFor(300);
  const QImage shot = frame.screen()->grabWindow(frame.winId()).toImage();
  if (!shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "vorlix-screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
