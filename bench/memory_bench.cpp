// SPDX-License-Identifier: BSD-3-Clause
// The heap that the largest inputs the fixed tables allow make the programs
// hold at their peak: a data file of as many records as the table has slots
// (and one more), a file with no line feed at all, and a training set of as
// many points as the store has slots, spread so that the plane grows to its
// largest side. Figures, not tests: each counter is the heap peak of one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/allocation_counter.h"
#include "bench/bench_folder.h"
#include "shared/c_format.h"
#include "shared/local_clock.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_surface.h"
#include "vorlix/ui/core/plane_view.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_surface.h"
#include "zentrel/ui/core/load_data.h"

namespace {

constexpr double kMB = 1e6;

// The Data dialog's window, answering only what the core reads back.
class QuietDialogSurface final : public DialogSurface {
 public:
  void SetProgressStep(int) override {}
  void SetProgressRange(int, int) override {}
  void SetProgressPos(int) override {}
  void StepProgress() override {}
  void ShowQuestions(const std::array<std::string, ATTRIBUTE_COUNT>&) override {}
  void ShowRecords(int) override {}
  void ShowEnabledFlags(const SurveyRecord*, int) override {}
  void MarkNeighbour(int) override {}
  void ShowMembers(const std::string&, uint8_t, const std::string&) override {}
  std::string PercentFieldText() const override { return percentField; }
  std::string QueryAnswerText(int) const override { return "NA"; }
  void ShowMessageBox(const std::string&, BoxIcon) override {}

  std::string percentField = "1";
};

// The plane's window: it grows the plane when asked and names one file.
class QuietPlaneSurface final : public PlaneSurface {
 public:
  void RepaintPlane() override {}
  void RepaintMainWindow() override {}
  void GrowWindowForPlane(int width, int height) override {
    view->OnSize(width, height);
    view->OnWindowGrown();
  }
  void ShowMessageBox(const std::string&, MessageIcon) override {}
  std::string AskOpenFileName() override { return fileName; }
  std::string AskSaveFileName() override { return fileName; }
  void SetDocumentTitle(const std::string&) override {}
  void ShowLogText(const std::string&) override {}

  PlaneWorkbench* view = nullptr;
  std::string fileName;
};

// The folder of the generated inputs, removed at the end of the run.
const BenchFolder& Folder() {
  static const BenchFolder folder("memory-bench");
  static const bool made = [] {
    for (const char* inputs : {"/survey/data", "/endless/data", "/plane/data"}) {
      std::filesystem::create_directories(folder.path + inputs);
    }
    return true;
  }();
  (void)made;
  return folder;
}

// A pseudo-random sequence of its own, so the inputs are the same on every run.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 8;
}

// One record more than the table holds, each of 14 answers, and a codebook.
void WriteLargestSurvey(const std::string& folder) {
  std::ofstream data(folder + "/data/data.txt", std::ios::binary);
  uint32_t state = 1;
  std::string line;
  for (int i = 0; i <= MAX_RECORDS; ++i) {
    line.clear();
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      if (k > 0) line += ' ';
      const uint32_t r = NextRandom(state);
      line += r % 17 == 0 ? std::string("NA") : std::to_string(1 + r % 9);
    }
    line += "\r\n";
    data << line;
  }
  std::ofstream info(folder + "/data/info.txt", std::ios::binary);
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    info << "Q" << k + 1 << " QUESTION\r\n";
    for (int c = 1; c <= 9; ++c) info << c << ". answer " << c << "\r\n";
  }
}

// 64 MB without a line feed, as a device or a binary file gives.
void WriteEndlessLine(const std::string& folder) {
  std::ofstream data(folder + "/data/data.txt", std::ios::binary);
  const std::string block(1 << 20, '7');
  for (int i = 0; i < 64; ++i) data << block;
}

// As many points as the store holds, up to 20 pixels before the largest
// side, so that loading them grows the plane to MAX_PLANE_SIDE each way.
void WriteLargestTrainingSet(const std::string& path, bool oneClass) {
  std::ofstream set(path, std::ios::binary);
  set << TRAINING_SET_HEADER;
  uint32_t state = 7;
  for (int i = 0; i < POINT_CAPACITY; ++i) {
    const int x = i == 0 ? MAX_PLANE_SIDE - 20 : static_cast<int>(NextRandom(state) % 8172);
    const int y = i == 0 ? MAX_PLANE_SIDE - 20 : static_cast<int>(NextRandom(state) % 8172);
    set << "\r\n" << x << "," << y << ":" << (oneClass ? 1 : 1 + (x / 512 + y / 512) % 2);
  }
}

class WorkIn {
 public:
  explicit WorkIn(const std::string& folder)
      : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkIn() { std::filesystem::current_path(previous); }

 private:
  std::filesystem::path previous;
};

void BM_SurveyLoadLargest(benchmark::State& state) {
  const std::string folder = Folder().path + "/survey";
  WriteLargestSurvey(folder);
  const WorkIn workIn(folder);
  size_t peak = 0;
  int records = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([&records] {
      QuietDialogSurface surface;
      const auto table = std::make_unique<RecordTable>();
      records = LoadData(*table, surface).recordCount;
    });
  }
  state.counters["records"] = records;
  state.counters["peak_heap_MB"] = peak / kMB;
}

// The Data dialog on a full table: its lists and fixed tables, a test split
// and a one-neighbour query, besides the table itself. (The split's share
// changes no allocation; 1 % keeps the run short.)
void BM_SurveyDialogLargest(benchmark::State& state) {
  const std::string folder = Folder().path + "/survey";
  const WorkIn workIn(folder);
  size_t peak = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([] {
      QuietDialogSurface surface;
      const auto table = std::make_unique<RecordTable>();
      const LoadedRecords loaded = LoadData(*table, surface);
      const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
      const auto dialog = std::make_unique<CDataDlg>(surface, clock);
      dialog->LendRecords(table->slots, loaded.recordCount);
      dialog->OnInitDialog();
      dialog->OnMakeTestData();
      dialog->OnChooseClassifier(0);
      dialog->OnClassify();
    });
  }
  state.counters["peak_heap_MB"] = peak / kMB;
}

// A data file with no line feed: what the reader holds beyond the table.
void BM_SurveyLoadEndlessLine(benchmark::State& state) {
  const std::string folder = Folder().path + "/endless";
  WriteEndlessLine(folder);
  const WorkIn workIn(folder);
  const auto table = std::make_unique<RecordTable>();
  size_t peak = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([&table] {
      QuietDialogSurface surface;
      LoadData(*table, surface);
    });
  }
  state.counters["file_MB"] = 64 * (1 << 20) / kMB;
  state.counters["line_heap_KB"] = peak / 1e3;
}

// The plane view with its log, on a plane of the window's first size, having
// loaded the training set `set`.
struct LoadedPlane {
  explicit LoadedPlane(const std::string& set)
      : logView(surface), view(std::make_unique<PlaneWorkbench>(surface, clock)) {
    surface.view = view.get();
    view->OnSize(584, 243);
    surface.fileName = set;
    view->OnLoadTrainingSet();
  }
  QuietPlaneSurface surface;
  CLogView logView;
  const FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<PlaneWorkbench> view;
};

// The plane view loading the largest training set: the store, and the class
// grid of the largest plane.
void BM_PlaneLoadLargest(benchmark::State& state) {
  const std::string folder = Folder().path + "/plane";
  const std::string set = folder + "/largest.txt";
  WriteLargestTrainingSet(set, false);
  const WorkIn workIn(folder);
  size_t peak = 0;
  int side = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([&set, &side] {
      const LoadedPlane plane(set);
      side = static_cast<int>(plane.view->ViewWidth());
    });
  }
  state.counters["plane_side"] = side;
  state.counters["peak_heap_MB"] = peak / kMB;
}

// Boosting on the largest plane. What it holds beside the class grid (one
// grid for the iteration's tree and one vote total per pixel) does not
// depend on how many iterations run; points of one class stop it after the
// first tree, so the run is short and its peak is that of any run.
void BM_PlaneBoostingLargest(benchmark::State& state) {
  const std::string folder = Folder().path + "/plane";
  const std::string set = folder + "/one_class.txt";
  WriteLargestTrainingSet(set, true);
  const WorkIn workIn(folder);
  size_t peak = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([&set] {
      const LoadedPlane plane(set);
      plane.view->OnRunBoosting();
    });
  }
  state.counters["peak_heap_MB"] = peak / kMB;
  state.counters["peak_bytes_per_pixel"] =
      static_cast<double>(peak) / (1.0 * MAX_PLANE_SIDE * MAX_PLANE_SIDE);
}

}  // namespace

BENCHMARK(BM_SurveyLoadLargest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SurveyDialogLargest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SurveyLoadEndlessLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaneLoadLargest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaneBoostingLargest)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
