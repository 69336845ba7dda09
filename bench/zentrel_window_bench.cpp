// SPDX-License-Identifier: BSD-3-Clause
// Figures of the window program's goals: how soon the Data dialog is on
// screen with the real survey (or the sample one) and with 1,000,000
// records, how long Make Test Data takes to redraw the check boxes, what
// a one-neighbour Classify costs in the window against the core alone,
// and the memory the process holds at its peak. Needs a display.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QWindow>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/records_model.h"
#include "zentrel/ui/qt/tree_view_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is never set back or forward, so an adjustment of the system time can't distort
// a figure.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A memory figure of /proc/self/status ("VmHWM:", the most resident
// memory the process has held; "VmRSS:", what it holds now), in megabytes.
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind with position 0 matches only at the start of the line. stod skips the blanks after the
    // colon and stops at the unit, and the kernel gives kilobytes: "VmRSS:  204800 kB" becomes
    // 200.
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
  }
  // A negative figure means that the status file could not be read or has no such field.
  return -1.0;
}

double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }
double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }

// Counts the steps and draws nothing, so a scan given this bar pays for the progress calls but not
// for painting.
class NoProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override { ++steps; }
  long steps = 0;
};

// A survey folder: the codebook, and `records` lines of the data file taken
// in turn from `dataFile` (all of it when `records` is 0).
std::string MakeSurveyFolder(const std::string& name, const std::string& dataFile,
                             const std::string& codebook, int records) {
  // The folder name is fixed, so a later run reuses the folder and overwrites its files.
  const std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::create_directories(dir + "/data");
  std::filesystem::copy_file(codebook, dir + "/data/info.txt",
                             std::filesystem::copy_options::overwrite_existing);
  if (records == 0) {
    std::filesystem::copy_file(dataFile, dir + "/data/data.txt",
                               std::filesystem::copy_options::overwrite_existing);
    return dir;
  }
  std::vector<std::string> lines;
  std::ifstream in(dataFile, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Blank lines are dropped here so that they are not repeated as records below.
    if (!line.empty()) lines.push_back(line);
  }
  std::ofstream out(dir + "/data/data.txt", std::ios::binary);
  for (int i = 0; i < records; ++i) out << lines[i % lines.size()] << '\n';
  return dir;
}

// Members are destroyed in reverse order, so the dialog goes before the table whose slots it was
// initialised with. Keep the table declared first.
struct OpenDialog {
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlgWindow> dialog;
  int recordCount = 0;
};

void WaitUntilPainted(QWidget& window) {
  // A widget has no window handle until its native window exists, and it is exposed only once the
  // window system shows it. Both depend on events, so the loop keeps handling them, for up to 5 ms
  // a turn.
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Handles what is still queued after the exposure, so that pending paints fall within the
  // caller's timing.
  QCoreApplication::processEvents();
}

// What the program does from reading the records to the dialog on screen.
OpenDialog Open(const std::string& dir, const LocalClock& clock) {
  // LoadData is given no folder, so the working directory tells it which survey to read. It stays
  // changed after the return, and whoever deletes the folder must leave it first.
  std::filesystem::current_path(dir);
  OpenDialog open;
  open.table = std::make_unique<RecordTable>();
  open.dialog = std::make_unique<CDataDlgWindow>(clock);
  const LoadedRecords loaded = LoadData(*open.table, *open.dialog);
  open.recordCount = loaded.recordCount;
  open.dialog->Initialise(open.table->slots, loaded.recordCount);
  open.dialog->show();
  WaitUntilPainted(*open.dialog);
  return open;
}

// Times the same query three ways: the scan without a bar, the scan with a bar that only counts,
// and the dialog's own command. The differences separate the cost of the progress calls from the
// cost of the window.
void ReportClassifyCost(OpenDialog& open) {
  const SurveyRecord query = open.dialog->Core().QueryRecord();
  auto start = Clock::now();
  const int found = FindNearest(open.table->slots, open.recordCount, query, nullptr);
  const double bare = SecondsSince(start);
  NoProgress counted;
  start = Clock::now();
  FindNearest(open.table->slots, open.recordCount, query, &counted);
  const double stepped = SecondsSince(start);
  start = Clock::now();
  open.dialog->Core().OnClassify();
  // Paints that the command left in the queue belong to its cost, so they are handled before the
  // clock is read.
  QCoreApplication::processEvents();
  const double window = SecondsSince(start);
  std::printf("  one-neighbour Classify in the window:  %.3f s (neighbour %d)\n", window, found);
  std::printf("    the scan alone: %.3f s; with %ld silent progress steps: %.3f s\n", bare,
              counted.steps, stepped);
  // A window time of 0.030 s against 0.020 s with steps prints 1.50. A stepped time of zero prints
  // 0 instead of dividing by it.
  std::printf("    window / scan with steps: %.2f\n", stepped > 0 ? window / stepped : 0.0);
}

// The tree view after a tree grown on the dialog's records: opening it
// (the counts of every node, the layout and the first paint), then frames
// of panning and zooming.
void ReportTreeView(OpenDialog& open) {
  CDataDlg& core = open.dialog->Core();
  // The choice must come before OnClassify, which then grows the tree that the view shows.
  core.OnChooseClassifier(1);
  auto step = Clock::now();
  core.OnClassify();
  std::printf("  tree grown by Classify:                %.3f s\n", SecondsSince(step));
  step = Clock::now();
  open.dialog->OnTreeView();
  CTreeViewWindow* view = open.dialog->TreeView();
  WaitUntilPainted(*view);
  // repaint() paints before it returns, whereas update() would only queue the paint and leave it
  // out of the timing.
  view->Canvas()->repaint();
  std::printf("  tree view open and painted:            %.3f s (goal 0.1 s)\n", SecondsSince(step));
  constexpr int kFrames = 60;
  step = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    // Each pair of frames moves 40 across and 30 back, so 60 frames drift by 300 across and 300
    // down, and every frame has a changed position to draw.
    view->Canvas()->PanBy(QPointF(frame % 2 == 0 ? 40 : -30, 5));
    view->Canvas()->repaint();
  }
  std::printf("  a pan frame:                           %.4f s\n", SecondsSince(step) / kFrames);
  step = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    // The first 30 frames shrink by 0.9 and the last 30 enlarge by its inverse, so the factors
    // cancel out over the run.
    view->Canvas()->ZoomAt(frame < kFrames / 2 ? 0.9 : 1 / 0.9, QPointF(300, 200));
    view->Canvas()->repaint();
  }
  std::printf("  a zoom frame:                          %.4f s\n", SecondsSince(step) / kFrames);
  view->close();
}

// The gaps between the progress bar's paints while a one-neighbour error
// run goes on, pressed as a user presses it.
class PaintGaps final : public QObject {
 public:
  // Only watches: returning false lets every event go on to the bar, which paints as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const auto now = Clock::now();
      // The first paint has none before it to measure from, so 3 paints give 2 gaps. The waits
      // before the first paint and after the last are not counted.
      if (paints > 0) {
        const double gap = std::chrono::duration<double>(now - last).count();
        longest = std::max(longest, gap);
      }
      last = now;
      ++paints;
    }
    return false;
  }
  Clock::time_point last;
  double longest = 0;
  long paints = 0;
};

void ReportErrorRunProgress(OpenDialog& open, int button, const char* what) {
  auto* bar = open.dialog->findChild<QProgressBar*>();
  PaintGaps gaps;
  bar->installEventFilter(&gaps);
  const auto start = Clock::now();
  // click() runs directly connected handlers before it returns, so the timing takes in the work
  // they do.
  static_cast<QAbstractButton*>(open.dialog->Control(button))->click();
  QCoreApplication::processEvents();
  const double seconds = SecondsSince(start);
  bar->removeEventFilter(&gaps);
  std::printf("  %s: %.3f s, the bar painted %ld times,\n", what, seconds, gaps.paints);
  // The average is the whole run divided by the paints: 2 s with 40 paints gives 0.050 s. With one
  // paint or none, the length of the run is printed.
  std::printf("    at most %.3f s apart (%.3f s on average)\n", gaps.longest,
              gaps.paints > 1 ? seconds / gaps.paints : seconds);
  std::printf("  resident memory after the run:         %.0f MB\n", ResidentMegabytes());
}

// Compare All in the window after a 30 percent split.
void ReportCompare(OpenDialog& open) {
  static_cast<QLineEdit*>(open.dialog->Control(IDC_TEST_PERCENT))->setText(QStringLiteral("30"));
  // The split is made before the clock starts, so the figure holds the comparison alone.
  open.dialog->Core().OnMakeTestData();
  const auto step = Clock::now();
  open.dialog->OnCompareAll();
  QCoreApplication::processEvents();
  std::printf("  Compare All after a 30 %% split:        %.3f s (goal 0.2 s)\n", SecondsSince(step));
  for (const ComparisonRow& row : open.dialog->Core().LastComparison()) {
    std::printf("    %-20s %.3f s\n", row.name.c_str(), row.seconds);
  }
}

// A million records of random answers, which seldom match one another
// exactly: the one-neighbour test error after a 1 percent split searches
// every training record for each test record, on every thread.
void ReportRandomMillion(const std::string& codebook, const LocalClock& clock) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / "zentrel_window_bench_random").string();
  std::filesystem::create_directories(dir + "/data");
  std::filesystem::copy_file(codebook, dir + "/data/info.txt",
                             std::filesystem::copy_options::overwrite_existing);
  {
    // The seed is fixed, so every run writes the same records.
    std::mt19937 random(26);
    // The stream lives in its own block so that it is flushed and closed before Open reads the
    // file.
    std::ofstream out(dir + "/data/data.txt", std::ios::binary);
    for (int r = 0; r < MAX_RECORDS; ++r) {
      for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
        // The first answer runs from 1 to 9 and the others from 1 to 5: a remainder of 8 for the
        // first is written as 9.
        out << (k > 0 ? " " : "") << 1 + static_cast<int>(random() % (k == 0 ? 9 : 5));
      }
      out << '\n';
    }
  }
  OpenDialog open = Open(dir, clock);
  std::printf("1,000,000 records of random answers:\n");
  static_cast<QLineEdit*>(open.dialog->Control(IDC_TEST_PERCENT))->setText(QStringLiteral("1"));
  // The records must be held out before the test error is asked for, and the percentage entered
  // before that.
  static_cast<QAbstractButton*>(open.dialog->Control(IDC_MAKE_TEST_DATA))->click();
  ReportErrorRunProgress(open, IDC_TEST_ERROR, "one-neighbour test error after split 1");
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}

void ReportMillionRecords(const std::string& dir, const LocalClock& clock) {
  // The data file was written before this call, so the time covers only reading it and showing the
  // dialog.
  const auto start = Clock::now();
  OpenDialog open = Open(dir, clock);
  std::printf("1,000,000 records (%d read):\n", open.recordCount);
  std::printf("  dialog on screen:                      %.3f s after reading began (goal 2 s)\n",
              SecondsSince(start));

  QTableView* list = open.dialog->RecordList();
  auto step = Clock::now();
  list->scrollToBottom();
  // A table view draws its cells on its viewport, so that is the widget to repaint.
  list->viewport()->repaint();
  std::printf("  scroll to the last record and paint:   %.4f s\n", SecondsSince(step));

  static_cast<QLineEdit*>(open.dialog->Control(IDC_TEST_PERCENT))->setText(QStringLiteral("1"));
  step = Clock::now();
  // The split stays in force for the rest of this function, so the reports below run with these
  // records held out.
  open.dialog->Core().OnMakeTestData();
  list->viewport()->repaint();
  std::printf("  Make Test Data, 1 percent, painted:    %.3f s\n", SecondsSince(step));
  step = Clock::now();
  // The flags have not changed since the split, so this times the redrawing without the drawing of
  // lots.
  open.dialog->ShowEnabledFlags(open.table->slots, open.recordCount);
  list->viewport()->repaint();
  std::printf("  redrawing every check box:             %.4f s (goal 0.5 s)\n", SecondsSince(step));

  std::printf("  resident memory with the dialog open:  %.0f MB\n", ResidentMegabytes());
  ReportClassifyCost(open);
  ReportErrorRunProgress(open, IDC_TRAINING_ERROR, "one-neighbour training error run     ");
  // The tree view comes last because it switches the dialog to classifier 1, while the two reports
  // above are meant for the one-neighbour classifier.
  ReportTreeView(open);
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = Clock::now();
  QApplication application(argc, argv);
  // On Unix, QApplication takes the locale from the environment, so this must follow it. With the
  // C numeric locale, printf and stod use a point for decimals whatever the user's settings.
  std::setlocale(LC_NUMERIC, "C");
  const double toolkitStart = SecondsSince(processStart);
  SystemClock clock;

  const bool real = std::filesystem::exists(MARKETING_DIR "/marketing.txt");
  const std::string source = real ? MARKETING_DIR "/marketing.txt" : SAMPLE_SURVEY_DIR "/data.txt";
  const std::string codebook = real ? MARKETING_DIR "/info.txt" : SAMPLE_SURVEY_DIR "/info.txt";

  const std::string surveyDir = MakeSurveyFolder("zentrel_window_bench_survey", source, codebook, 0);
  {
    // The block destroys this dialog and its table before the million records are loaded, so the
    // two are not held in memory together.
    OpenDialog open = Open(surveyDir, clock);
    std::printf("%s survey (%d records):\n", real ? "real" : "sample", open.recordCount);
    // Counted from the start of main, so it includes the toolkit's start and the copying of the
    // survey folder.
    std::printf("  dialog on screen:                      %.3f s after the start (goal 0.5 s)\n",
                SecondsSince(processStart));
    std::printf("    of which the toolkit's start:        %.3f s\n", toolkitStart);
    ReportCompare(open);
  }

  const std::string millionDir =
      MakeSurveyFolder("zentrel_window_bench_million", source, codebook, MAX_RECORDS);
  ReportMillionRecords(millionDir, clock);
  ReportRandomMillion(codebook, clock);
  // The kernel keeps this maximum over the life of the process, so reading it after all the
  // reports covers each of them.
  std::printf("peak resident memory of the process:     %.0f MB (goal 300 MB)\n",
              PeakResidentMegabytes());

  // Open left the working directory inside a survey folder, so the process moves out before the
  // folders are deleted.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(surveyDir);
  std::filesystem::remove_all(millionDir);
  return 0;
}
