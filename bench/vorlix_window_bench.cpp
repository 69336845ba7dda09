// SPDX-License-Identifier: BSD-3-Clause
// The window program's paint times, on a display with OpenGL (scripts/bench
// runs it under xvfb-run with Mesa's software renderer): a paint of an
// unchanged plane, a repaint the core asks for with nothing changed, a paint
// after the cells changed, and the time from the program's start to its
// first frame.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSlider>
#include <QSplitter>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "shared/local_clock.h"
#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/classifiers/plane_nearest_neighbour.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/ui/qt/main_frame.h"
#include "vorlix/ui/qt/vorlix_doc.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

// Last: Xlib defines names (Bool, Status, None) that Qt's headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

// A fresh folder under the system's temporary folder.
std::string MakeTempDir(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string(".");
}

// The main window with a plane of the given size, `training` training
// points (300 unless said) and 30 test points, classified by nearest
// neighbour.
struct PlaneWindow {
  SystemClock clock;
  WindowDialogs dialogs;
  CVorlixDoc document;
  std::unique_ptr<window::CMainFrame> frame;
  window::CVorlixView* view = nullptr;

  // checkered: the points added beyond the set's take the types of squares
  // of 96 pixels in turn, which trees and boosting need many cuts to follow.
  PlaneWindow(int width, int height, int training = 300, bool checkered = false) {
    // Drawn from a fixed sequence, so every run paints the same plane.
    uint32_t seed = 12345;
    const auto next = [&seed](int below) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    const auto type = [width](int x) { return static_cast<uint8_t>(x < width / 2 ? 1 : 2); };
    // 121 points make 30 test points and leave 91 for training.
    const std::string set = MakeTempDir("vorlix_window_bench") + "/set.txt";
    std::string text(TRAINING_SET_HEADER);
    for (int i = 0; i < 121; ++i) {
      const int x = next(width - 40);
      text += '\n';
      text += std::to_string(x) + "," + std::to_string(next(height - 40)) + ":" +
              std::to_string(type(x));
    }
    std::ofstream(set, std::ios::binary) << text;
    frame = std::make_unique<window::CMainFrame>(document, clock, dialogs, nullptr);
    view = frame->PlaneView();
    frame->resize(600, 600);
    frame->show();
    frame->LayOutPanes();
    frame->resize(frame->size() + QSize(width, height) - view->size());
    for (int i = 0; i < 500 && !(frame->windowHandle()->isExposed() &&
                                 view->Plane().Grid().Width() == width &&
                                 view->Plane().Grid().Height() == height);
         ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    frame->Surface().AnswerNextOpenWith(QString::fromStdString(set));
    view->Plane().OnLoadTrainingSet();
    view->Plane().OnMakeTestPoints();
    while (view->Plane().Points().trainingCount < training) {
      const int x = next(width - 40);
      const int y = next(height - 40);
      const uint8_t checkeredType = static_cast<uint8_t>((x / 96 + y / 96) % 2 + 1);
      view->Plane().AddPoint(checkered ? checkeredType : type(x), x, y, false);
    }
    view->Plane().OnRunNearestNeighbour();
    view->RepaintNow();
  }
};

// The row of the plane's classifier table that the batch tool calls `word`.
size_t RowOf(const char* word) {
  const PlaneClassifierTable& rows = AllPlaneClassifiers();
  for (size_t row = 0; row < rows.size(); ++row) {
    if (std::string(rows[row].batchWord) == word) return row;
  }
  return rows.size();
}

// Closed before the application object goes.
std::map<std::pair<int, int>, std::unique_ptr<PlaneWindow>> windows;
// The slider benchmarks' windows, by size, points and their layout; closed
// with the others.
std::map<std::tuple<int, int, int, bool>, std::unique_ptr<PlaneWindow>> planes;

PlaneWindow& WindowOfSize(int width, int height) {
  auto& window = windows[{width, height}];
  if (!window) window = std::make_unique<PlaneWindow>(width, height);
  return *window;
}

void Counters(benchmark::State& state, PlaneWindow& window) {
  state.counters["width"] = window.view->width();
  state.counters["height"] = window.view->height();
  state.counters["training"] = window.view->Plane().Points().trainingCount;
  state.counters["test"] = window.view->Plane().Points().testCount;
}

// The two halves of the timed paints, in seconds: from the request to Qt's
// composition of the window (the widget's own paint), and from there to the
// swapped frame (composition and buffer swap).
struct PaintParts {
  double paint = 0;
  double compose = 0;
  // The quickest whole frame: what a paint costs when nothing else on the
  // machine gets in its way.
  double best = 1e9;
  int frames = 0;
};

// Asks for a paint and waits until the composed frame is on the screen. Qt
// composes a window at most once per display refresh, so each timed paint
// comes a refresh after the last one, as a paint after user input does.
void PaintAndWait(benchmark::State& state, PlaneWindow& window, PaintParts& parts,
                  const std::function<void()>& ask) {
  state.PauseTiming();
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (std::chrono::steady_clock::now() < settled) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.ResumeTiming();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point asked = Clock::now();
  Clock::time_point composing = asked;
  Clock::time_point swappedAt = asked;
  int swapped = 0;
  const QMetaObject::Connection timingCompose = QObject::connect(
      window.view, &QOpenGLWidget::aboutToCompose, [&composing] { composing = Clock::now(); });
  const QMetaObject::Connection counting =
      QObject::connect(window.view, &QOpenGLWidget::frameSwapped, [&swapped, &swappedAt] {
        if (swapped++ == 0) swappedAt = Clock::now();
      });
  ask();
  while (swapped == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(counting);
  QObject::disconnect(timingCompose);
  parts.paint += std::chrono::duration<double>(composing - asked).count();
  parts.compose += std::chrono::duration<double>(swappedAt - composing).count();
  parts.best = std::min(parts.best, std::chrono::duration<double>(swappedAt - asked).count());
  ++parts.frames;
}

void PartCounters(benchmark::State& state, const PaintParts& parts) {
  if (parts.frames == 0) return;
  state.counters["paint_ms"] = parts.paint * 1000 / parts.frames;
  state.counters["compose_ms"] = parts.compose * 1000 / parts.frames;
  state.counters["best_ms"] = parts.best * 1000;
}

// A paint that shows the texture it already has (an expose).
void BM_PaintUnchanged(benchmark::State& state) {
  PlaneWindow& window = WindowOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  PaintParts parts;
  for (auto _ : state) PaintAndWait(state, window, parts, [&window] { window.view->repaint(); });
  Counters(state, window);
  PartCounters(state, parts);
}

// A repaint the core asks for with the plane as it was, as after every
// boosting iteration (the cells stay empty until the trees' vote).
void BM_PaintRepaintSameCells(benchmark::State& state) {
  PlaneWindow& window = WindowOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  PaintParts parts;
  for (auto _ : state) PaintAndWait(state, window, parts, [&window] { window.view->RepaintNow(); });
  Counters(state, window);
  PartCounters(state, parts);
}

// A paint after every classified cell changed: the plane goes from its
// classification to empty cells and back, as a run clears and fills them.
void BM_PaintChangedCells(benchmark::State& state) {
  PlaneWindow& window = WindowOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The cells change behind the core's back, so the timed paint is the
  // repaint alone, with no run, log entry or paint of its own in between.
  auto& cells = const_cast<ClassGrid&>(window.view->Plane().Grid());
  PaintParts parts;
  bool classified = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (classified) {
      cells.Clear();
    } else {
      FillNearestNeighbour(window.view->Plane().Points(), cells);
    }
    classified = !classified;
    state.ResumeTiming();
    PaintAndWait(state, window, parts, [&window] { window.view->RepaintNow(); });
  }
  Counters(state, window);
  PartCounters(state, parts);
}

// A move of a parameter's slider in the Parameters pane, to the plane that
// its rerun painted (on points parted at the middle, or checkered when the
// fourth argument is 1): the row on request is turned on and run once, then each
// timed move steps its first parameter by one (up, then back), which runs
// the row again on the window's thread and repaints the plane. Timed from the
// move to the first frame swapped after the rerun ended.
void SliderMove(benchmark::State& state, const char* word) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int training = static_cast<int>(state.range(2));
  const bool checkered = state.range(3) != 0;
  auto& window = planes[{width, height, training, checkered}];
  if (!window) window = std::make_unique<PlaneWindow>(width, height, training, checkered);
  const size_t row = RowOf(word);
  auto* turnOn = window->frame->findChild<QAction*>(QString("turnOn_") + word);
  const PlaneClassifierTable& rows = AllPlaneClassifiers();
  if (turnOn == nullptr || row >= rows.size() || rows[row].parameters.empty()) {
    state.SkipWithError("no such row on request with a parameter");
    return;
  }
  if (!turnOn->isChecked()) turnOn->trigger();
  auto* slider = window->frame->ParametersDock()->findChild<QSlider*>(
      QString("%1.%2").arg(word, rows[row].parameters[0].key));
  if (slider == nullptr) {
    state.SkipWithError("no slider");
    return;
  }
  window->view->OnRunClassifier(row);
  const int first = slider->value();
  const int other = first < slider->maximum() ? first + 1 : first - 1;
  using Clock = std::chrono::steady_clock;
  double best = 1e9;
  double total = 0;
  int moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto settled = Clock::now() + std::chrono::milliseconds(20);
    while (Clock::now() < settled) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.ResumeTiming();
    const Clock::time_point moved = Clock::now();
    slider->setValue(slider->value() == first ? other : first);
    // The rerun ran inside the move; its last repaint reaches the screen with
    // the next frame, or already did (then the move's end counts).
    Clock::time_point shown = Clock::now();
    bool swapped = false;
    const QMetaObject::Connection counting =
        QObject::connect(window->view, &QOpenGLWidget::frameSwapped, [&swapped, &shown] {
          if (!swapped) shown = Clock::now();
          swapped = true;
        });
    const auto giveUp = Clock::now() + std::chrono::milliseconds(500);
    while (!swapped && Clock::now() < giveUp) QApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(counting);
    const double seconds = std::chrono::duration<double>(shown - moved).count();
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
    total += seconds;
    ++moves;
  }
  Counters(state, *window);
  state.counters["best_ms"] = best * 1000;
  state.counters["mean_ms"] = moves > 0 ? total * 1000 / moves : 0;
  state.counters["goal_ms"] = 100;
  state.counters["ratio_to_goal"] = moves > 0 ? total * 10 / moves : 0;
}

void BM_SliderMoveKnn(benchmark::State& state) { SliderMove(state, "knn"); }
void BM_SliderMoveCart(benchmark::State& state) { SliderMove(state, "cart"); }
void BM_SliderMoveAdaboost(benchmark::State& state) { SliderMove(state, "adaboost"); }

// For comparison: the same upload of a picture and a buffer swap in a bare
// OpenGL window of the plane's size, with nothing of Qt's composition of a
// widget window (the clear stands in for drawing the texture).
void BM_BareWindowUploadAndSwap(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  QWindow window;
  window.setSurfaceType(QSurface::OpenGLSurface);
  window.resize(width, height);
  window.show();
  QOpenGLContext context;
  if (!context.create()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (int i = 0; i < 500 && !window.isExposed(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  context.makeCurrent(&window);
  QOpenGLFunctions* gl = context.functions();
  GLuint texture = 0;
  gl->glGenTextures(1, &texture);
  gl->glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 76);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.data());
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.ResumeTiming();
    context.makeCurrent(&window);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    gl->glClear(GL_COLOR_BUFFER_BIT);
    context.swapBuffers(&window);
    gl->glFinish();
  }
  gl->glDeleteTextures(1, &texture);
  context.doneCurrent();
}

BENCHMARK(BM_BareWindowUploadAndSwap)
    ->Args({584, 243})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintUnchanged)->Args({584, 243})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRepaintSameCells)
    ->Args({584, 243})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintChangedCells)->Args({584, 243})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderMoveKnn)
    ->Args({1920, 1080, 1000, 0})
    ->Args({1920, 1080, 10000, 0})
    ->Args({1920, 1080, 10000, 1})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderMoveCart)
    ->Args({1920, 1080, 10000, 0})
    ->Args({1920, 1080, 10000, 1})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderMoveAdaboost)
    ->Args({1920, 1080, 10000, 0})
    ->Args({1920, 1080, 10000, 1})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The window named `title` below `parent`, or 0.
Window FindWindow(Display* display, Window parent, const char* title) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindWindow(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Resident memory of this process in MB.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The bar between the log pane and the plane dragged down and up again in
// steps of 4 pixels, each step painted, as a user drags it: resident memory
// before, after the drags, and their difference, which is what the drags
// left behind (the window ends at the size it started with).
void BM_SplitterDragMemory(benchmark::State& state) {
  PlaneWindow& window = WindowOfSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto* splitter = window.frame->findChild<QSplitter*>();
  const int steps = static_cast<int>(state.range(2));
  const QList<int> start = splitter->sizes();
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  settle();
  const double before = ResidentMegabytes();
  double most = before;
  for (auto _ : state) {
    for (int i = 0; i < steps; ++i) {
      const int shift = 4 * (i < steps / 2 ? i : steps - i);
      splitter->setSizes({start[0] + shift, start[1] - shift});
      window.view->repaint();
      settle();
      most = std::max(most, ResidentMegabytes());
    }
    splitter->setSizes(start);
    window.view->repaint();
    settle();
  }
  // What the window does once the user lets go of the bar.
  const auto letGo = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < letGo) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double after = ResidentMegabytes();
  state.counters["rss_before_MB"] = before;
  state.counters["rss_most_MB"] = most;
  state.counters["rss_after_MB"] = after;
  state.counters["left_behind_MB"] = after - before;
}

BENCHMARK(BM_SplitterDragMemory)->Args({1920, 1080, 200})->Iterations(1)->Unit(benchmark::kMillisecond);

// True once the window shows the dark grey of an empty plane near its bottom.
bool ShowsThePlane(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return false;
  }
  XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height - 60, 1, 1,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xffffff) == 0x4c4c4c;
}

// From the start of the process to the first frame of the plane on screen.
void BM_FirstFrame(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  XSetErrorHandler(IgnoreXErrors);
  const std::string folder = MakeTempDir("vorlix_first_frame");
  std::filesystem::create_directory(folder + "/data");
  const std::string program = VORLIX_PROGRAM;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) {
      state.SkipWithError("cannot start vorlix");
      break;
    }
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      const Window window = FindWindow(display, DefaultRootWindow(display), "Untitled - Vorlix");
      shown = window != 0 && ShowsThePlane(display, window);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto end = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!shown) {
      state.SkipWithError("no first frame within 20 s");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  XCloseDisplay(display);
}

BENCHMARK(BM_FirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // As the program starts.
  window::ReturnLargeBuffersWhenFreed();
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  windows.clear();
  planes.clear();
  return 0;
}
