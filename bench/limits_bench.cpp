// SPDX-License-Identifier: BSD-3-Clause
// The tasks where the workbenches' cost was furthest from the machine's
// limit, each timed as the program runs it, against the same tasks in an
// earlier build of this very source (scripts/bench-limits makes one), and
// against the estimated limit and the goal set for it.
//
//   limits_bench                      now, with the limit and the goal
//   limits_bench --earlier PROGRAM    now against PROGRAM, runs interleaved
//   limits_bench --row N              one run of row N: "seconds peak-MB"
//   ... --only N,M                    rows N and M alone
//
// The peak is the heap's in process, the resident memory's for a whole
// process. Each figure is the median of the runs (three, or more for quick rows);
// with --earlier the earlier build's runs and this one's alternate, so that
// a change in the machine's load falls on both alike.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/import_tables.h"
#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "vorlix/classifiers/plane_boosting.h"
#include "vorlix/points/class_grid.h"
#include "vorlix/points/point_store.h"
#include "vorlix/points/training_set_file.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/test_split.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Survey {
  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
};

// The real survey, every record a training record; empty without it.
const Survey& RealSurvey() {
  static const Survey survey = [] {
    Survey loaded;
    const std::string dir = MARKETING_DIR;
    if (!fs::exists(dir + "/marketing.txt")) return loaded;
    auto table = std::make_unique<RecordTable>();
    const int count = ReadDataFile(dir + "/marketing.txt", table->slots, MAX_RECORDS).recordCount;
    loaded.records.assign(table->slots, table->slots + count);
    for (SurveyRecord& record : loaded.records) record.enabled = 1;
    Codebook codebook;
    ReadCodebook(codebook, dir + "/info.txt");
    loaded.answerLists = codebook.answerLists;
    return loaded;
  }();
  return survey;
}

// `count` records drawn from the real survey by the fixed sequence that
// bench/zentrel_bench.cpp draws its tables by.
Survey Drawn(int count) {
  const Survey& real = RealSurvey();
  Survey table;
  table.answerLists = real.answerLists;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    table.records.push_back(real.records[(state & 0x7fffffff) % real.records.size()]);
  }
  return table;
}

// `count` records drawn as Drawn draws them, with 15 percent of their
// answers swapped for those of another record of the real survey: most
// records have an exact twin, most others a nearest record one or two
// answers away.
Survey NearDuplicates(int count) {
  Survey table = Drawn(count);
  const std::vector<SurveyRecord>& real = RealSurvey().records;
  std::mt19937 rng(15);
  for (SurveyRecord& record : table.records) {
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      if (rng() % 100 < 15) record.code[j] = real[rng() % real.size()].code[j];
    }
  }
  return table;
}

// `count` records of random answers, codes 1 to 5 with one in ten missing,
// which seldom match one another exactly: the searches the exact lookups
// cannot answer.
Survey RandomAnswers(int count) {
  Survey table;
  table.answerLists = RealSurvey().answerLists;
  std::mt19937 rng(7);
  for (int i = 0; i < count; ++i) {
    SurveyRecord& record = table.records.emplace_back();
    record.code[0] = static_cast<uint8_t>(1 + rng() % 9);
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      record.code[j] = rng() % 10 == 0 ? NA_CODE : static_cast<uint8_t>(1 + rng() % 5);
    }
    record.enabled = 1;
  }
  return table;
}

class NullProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
};

class SilentFeedback final : public BoostingFeedback {
 public:
  void TrainingStarted() override {}
  void IterationStarting(int) override {}
  void TrainingAborted(int, double) override {}
};

ClassifierTables& Tables() {
  static const auto tables = std::make_unique<ClassifierTables>();
  return *tables;
}

TreeTrainingSet TrainingSet(const Survey& survey) {
  return {survey.records.data(), static_cast<int>(survey.records.size()),
          Tables().recordWeights.data(), &survey.answerLists};
}

// A one-neighbour error run as the Data dialog makes it, over the training
// records (wanted 1) or the test records of a 30 percent split: the enabled
// records laid out once, and every answer found before the run asks.
void OneNeighbourError(Survey& survey, uint8_t wanted) {
  const int n = static_cast<int>(survey.records.size());
  const SurveyRecord* records = survey.records.data();
  NullProgress progress;
  const NearestNeighbourIndex index(records, n);
  const std::vector<int> nearest = FindNearestOfEach(index, records, n, wanted);
  const ErrorPercentResult result =
      ErrorPercent(records, n, wanted, progress, [&](const SurveyRecord& r) {
        const int j = nearest[static_cast<size_t>(&r - records)];
        return j < 0 ? -1 : records[j].code[0];
      });
  if (result.percent < 0) std::abort();
}

void SplitThirty(Survey& survey) {
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CRandomPicker picker(clock);
  HoldOutRecords(survey.records.data(), static_cast<int>(survey.records.size()), 30, picker,
                 [](int) {});
}

// Squares of 96 pixels in alternating classes, as bench/vorlix_bench.cpp
// lays them out.
std::unique_ptr<PointStore> Checkerboard(int width, int height, int count) {
  auto store = std::make_unique<PointStore>();
  store->ClearPoints();
  std::mt19937 rng(static_cast<uint32_t>(width * 7 + count));
  for (int i = 0; i < count; ++i) {
    const int x = static_cast<int>(rng() % static_cast<uint32_t>(width - 20));
    const int y = static_cast<int>(rng() % static_cast<uint32_t>(height - 20));
    store->AddPoint((x / 96 + y / 96) % 2 == 0 ? 1 : 2, x, y);
  }
  return store;
}

// A folder holding the real survey as zentrel-batch reads it, where the
// batch tools run and write their logs; removed at exit.
std::string SurveyFolder() {
  // Removes the folder when the program ends.
  struct Folder {
    Folder() : path(fs::temp_directory_path() / ("limits_bench_" + std::to_string(getpid()))) {
      fs::create_directories(path / "data");
      fs::copy_file(MARKETING_DIR "/marketing.txt", path / "data/data.txt");
      fs::copy_file(MARKETING_DIR "/info.txt", path / "data/info.txt");
    }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
    const fs::path path;
  };
  static const Folder folder;
  return folder.path.string();
}

// Boosting as vorlix-batch runs it, where no window shows the trees: a
// build that cannot leave them out paints them, as its batch tool did.
template <typename Points>
void BoostAsTheBatchToolDoes(const Points& points, ClassGrid& grid, BoostingOutcome& outcome) {
  const std::function<void()> afterIteration = [] {};
  const std::function<bool()> neverStop;
  if constexpr (requires { Boost(points, grid, outcome, afterIteration, neverStop, false); }) {
    Boost(points, grid, outcome, afterIteration, neverStop, false);
  } else {
    Boost(points, grid, outcome, afterIteration);
  }
}

// The peak resident memory of the last process ProcessSeconds ran, in MB.
double lastProcessPeakMB = -1;

// Wall time of one run of the program with these arguments in the survey
// folder, its output thrown away; negative when it could not be run or failed.
double ProcessSeconds(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, SurveyFolder().c_str());
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return -1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The child counts the memory of the process it was started from, which
  // it shared until its exec: rows of whole processes are run from a small
  // process of their own (see main), on both sides alike.
  lastProcessPeakMB = static_cast<double>(usage.ru_maxrss) / 1e3;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// A training set file of these points beside the survey folder's data.
std::string PointsFile(const PointStore& points) {
  const std::string path = SurveyFolder() + "/points.txt";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fprintf(file, "%.*s\r\n", static_cast<int>(TRAINING_SET_HEADER.size()),
               TRAINING_SET_HEADER.data());
  for (int i = 0; i < points.trainingCount; ++i) {
    const PlanePoint& p = points.trainingPoints[i];
    std::fprintf(file, "%d,%d:%d\r\n", p.x, p.y, p.type);
  }
  std::fclose(file);
  return path;
}

// A benchmark table (bench/import_tables.h) in the temporary folder, written
// once and kept for the runs of both builds; main removes it at the end.
std::string ImportTable(const std::string& kind) {
  const fs::path path = fs::temp_directory_path() / ("limits_bench_" + kind + ".csv");
  if (!fs::exists(path)) {
    const fs::path partial = path.string() + "." + std::to_string(getpid());
    if (!WriteImportTable(partial.string(), kind)) std::abort();
    fs::rename(partial, path);
  }
  return path.string();
}

// `zentrel-batch import` of that table into a survey of the survey folder's.
std::function<std::function<void()>()> ImportRow(const std::string& kind) {
  return [kind] {
    const std::vector<std::string> command = {ZENTREL_BATCH, "import", ImportTable(kind),
                                              SurveyFolder() + "/imported-" + kind};
    return std::function<void()>([command] {
      if (ProcessSeconds(command) < 0) std::abort();
    });
  };
}

struct Figure {
  double seconds = -1;
  double peakMB = -1;
};

struct Row {
  const char* task;
  const char* limit;  // the estimate, as text
  double goalSeconds;
  // Makes what the run needs, untimed, and returns the run itself.
  std::function<std::function<void()>()> prepare;
  bool inProcess = true;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"one-neighbour training error, 1,000,000 records", "~0.3 s", 1.0,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(1000000));
         return [survey] { OneNeighbourError(*survey, 1); };
       }},
      {"one-neighbour test error after split 30, 1,000,000 records", "~1-2 s", 2.0,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(1000000));
         SplitThirty(*survey);
         return [survey] { OneNeighbourError(*survey, 0); };
       }},
      {"one-neighbour training error, 100,000 records", "-", 0.1,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(100000));
         return [survey] { OneNeighbourError(*survey, 1); };
       }},
      {"one-neighbour test error after split 30, 100,000 records", "-", 0.1,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(100000));
         SplitThirty(*survey);
         return [survey] { OneNeighbourError(*survey, 0); };
       }},
      {"one-neighbour training error, 100,000 records of random answers", "-", -1,
       [] {
         auto survey = std::make_shared<Survey>(RandomAnswers(100000));
         return [survey] { OneNeighbourError(*survey, 1); };
       }},
      {"one-neighbour test error after split 30, the same records", "-", -1,
       [] {
         auto survey = std::make_shared<Survey>(RandomAnswers(100000));
         SplitThirty(*survey);
         return [survey] { OneNeighbourError(*survey, 0); };
       }},
      {"one-neighbour training error, 1,000,000 near-duplicate records", "~0.1 s", 0.3,
       [] {
         auto survey = std::make_shared<Survey>(NearDuplicates(1000000));
         return [survey] { OneNeighbourError(*survey, 1); };
       }},
      {"one-neighbour test error after split 30, the same records", "~0.1 s", 0.3,
       [] {
         auto survey = std::make_shared<Survey>(NearDuplicates(1000000));
         SplitThirty(*survey);
         return [survey] { OneNeighbourError(*survey, 0); };
       }},
      {"one-neighbour training error, 1,000,000 records of random answers", "~3.5 s", 5.0,
       [] {
         auto survey = std::make_shared<Survey>(RandomAnswers(1000000));
         return [survey] { OneNeighbourError(*survey, 1); };
       }},
      {"one-neighbour test error after split 30, the same records", "~3.5 s", 6.0,
       [] {
         auto survey = std::make_shared<Survey>(RandomAnswers(1000000));
         SplitThirty(*survey);
         return [survey] { OneNeighbourError(*survey, 0); };
       }},
      {"boosting, 1,000,000 records", "~0.2 s", 0.35,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(1000000));
         return [survey] {
           SilentFeedback feedback;
           int totalTreeNodes = 0;
           ResetBoostedTrees(Tables().boosting);
           TrainBoosting(survey->records[0], Tables().boosting, Tables().classificationTree,
                         Tables().recordWeights.data(), TrainingSet(*survey), totalTreeNodes,
                         feedback);
         };
       }},
      {"tree, 1,000,000 records", "~20 ms", 0.040,
       [] {
         auto survey = std::make_shared<Survey>(Drawn(1000000));
         return [survey] {
           std::fill_n(Tables().recordWeights.begin(), survey->records.size(), 1.0);
           int totalTreeNodes = 0;
           ResetTree(Tables().classificationTree, totalTreeNodes);
           GrowTree(Tables().classificationTree, 0, TrainingSet(*survey), totalTreeNodes);
         };
       }},
      {"the real survey's tree, whole process", "~2 ms", 0.018,
       [] {
         const std::vector<std::string> command = {ZENTREL_BATCH, "--dir", SurveyFolder(), "tree",
                                                   "classify"};
         return [command] {
           if (ProcessSeconds(command) < 0) std::abort();
         };
       },
       false},
      {"plane boosting at 4096 x 4096, 300 points, as vorlix-batch boosts", "~5 ms", 0.030,
       [] {
         std::shared_ptr<PointStore> points = Checkerboard(4096, 4096, 300);
         auto grid = std::make_shared<ClassGrid>();
         grid->Resize(4096, 4096);
         return [points, grid] {
           auto outcome = std::make_unique<BoostingOutcome>();
           BoostAsTheBatchToolDoes(*points, *grid, *outcome);
         };
       }},
      {"the same, vorlix-batch as a whole process", "-", 0.030,
       [] {
         const std::unique_ptr<PointStore> points = Checkerboard(4096, 4096, 300);
         const std::vector<std::string> command = {VORLIX_BATCH, "--size", "4096x4096", "load",
                                                   PointsFile(*points), "boost"};
         return [command] {
           if (ProcessSeconds(command) < 0) std::abort();
         };
       },
       false},
      {"the same as the window boosts, each tree painted", "-", 0.030,
       [] {
         std::shared_ptr<PointStore> points = Checkerboard(4096, 4096, 300);
         auto grid = std::make_shared<ClassGrid>();
         grid->Resize(4096, 4096);
         return [points, grid] {
           auto outcome = std::make_unique<BoostingOutcome>();
           Boost(*points, *grid, *outcome, [] {});
         };
       }},
      {"vorlix-batch compare at 4096 x 4096, 10,000 points, whole process", "~0.15 s", 0.300,
       [] {
         const std::unique_ptr<PointStore> points = Checkerboard(4096, 4096, 10000);
         const std::string picture = SurveyFolder() + "/compare.png";
         const std::vector<std::string> command = {VORLIX_BATCH, "--size", "4096x4096", "load",
                                                   PointsFile(*points), "compare", picture};
         return [command] {
           if (ProcessSeconds(command) < 0) std::abort();
         };
       },
       false},
      {"the same with --fast-png, whole process", "~0.15 s", 0.300,
       [] {
         const std::unique_ptr<PointStore> points = Checkerboard(4096, 4096, 10000);
         const std::string picture = SurveyFolder() + "/compare.png";
         const std::vector<std::string> command = {VORLIX_BATCH, "--fast-png", "--size", "4096x4096",
                                                   "load", PointsFile(*points), "compare", picture};
         return [command] {
           if (ProcessSeconds(command) < 0) std::abort();
         };
       },
       false},
      {"CSV import, 1,000,000 x 14 mixed (90 MB), whole process", "~0.1 s", 0.200,
       ImportRow("mixed"), false},
      {"CSV import, 1,000,000 x 14 codes (36 MB), whole process", "~0.1 s", 0.200,
       ImportRow("codes"), false},
  };
  return rows;
}

Figure RunOnce(const Row& row, const std::function<void()>& run) {
  Figure figure;
  Clock::time_point start;
  const size_t peak = HeapPeakOf([&] {
    start = Clock::now();
    run();
    figure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  });
  figure.peakMB = row.inProcess ? static_cast<double>(peak) / 1e6 : lastProcessPeakMB;
  return figure;
}

// One run of row `index` in another build of this program.
Figure EarlierRun(const std::string& program, size_t index) {
  const std::string output = fs::temp_directory_path() / ("limits_bench_row_" + std::to_string(getpid()));
  const std::string command = program + " --row " + std::to_string(index) + " > " + output;
  Figure figure;
  if (std::system(command.c_str()) == 0) {
    if (FILE* file = std::fopen(output.c_str(), "r")) {
      if (std::fscanf(file, "%lf %lf", &figure.seconds, &figure.peakMB) != 2) figure = Figure{};
      std::fclose(file);
    }
  }
  fs::remove(output);
  return figure;
}

Figure Median(std::vector<Figure> runs) {
  if (runs.empty()) return {};
  std::sort(runs.begin(), runs.end(),
            [](const Figure& a, const Figure& b) { return a.seconds < b.seconds; });
  Figure median = runs[runs.size() / 2];
  for (const Figure& run : runs) median.peakMB = std::max(median.peakMB, run.peakMB);
  return median;
}

std::string Time(double seconds) {
  if (seconds < 0) return "-";
  char text[32];
  if (seconds < 1) {
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}

std::string Megabytes(double mb) {
  if (mb < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", mb);
  return text;
}

// The machine's load average over 1, 5 and 15 minutes, as a line of text.
std::string LoadAverage() {
  char text[128] = "unknown\n";
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fgets(text, sizeof text, file) == nullptr) std::snprintf(text, sizeof text, "unknown\n");
    std::fclose(file);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (RealSurvey().records.empty()) {
    std::printf("The real survey (" MARKETING_DIR "/marketing.txt) is missing.\n");
    return 1;
  }
  // The classifiers' fixed tables are the program's for its whole run, not
  // part of a task's heap.
  Tables();
  std::string earlier;
  std::string only;  // ",N,M," when only rows N and M are to run
  for (int a = 1; a + 1 < argc; a += 2) {
    const std::string option = argv[a];
    if (option == "--row") {
      const size_t index = std::strtoul(argv[a + 1], nullptr, 10);
      if (index >= Rows().size()) return 2;
      const Row& row = Rows()[index];
      const std::function<void()> run = row.prepare();
      // A quick row's first run pays for what a later one finds ready.
      Figure figure = RunOnce(row, run);
      if (figure.seconds < 1) figure = Median({figure, RunOnce(row, run), RunOnce(row, run)});
      std::printf("%.6f %.3f\n", figure.seconds, figure.peakMB);
      return 0;
    }
    if (option == "--earlier") earlier = argv[a + 1];
    if (option == "--only") only.append(",").append(argv[a + 1]).append(",");
  }
  std::printf("load before: %s", LoadAverage().c_str());
  std::printf("%-66s %10s %10s %7s %9s %8s %4s %13s\n", "task", "earlier", "now", "ratio",
              "limit", "goal", "met", "peak MB");
  for (size_t index = 0; index < Rows().size(); ++index) {
    if (!only.empty() && only.find("," + std::to_string(index) + ",") == std::string::npos) continue;
    const Row& row = Rows()[index];
    // A whole process runs from another run of this program, as the
    // earlier build's do, so that the peaks are alike.
    const std::function<void()> run =
        row.inProcess ? row.prepare() : std::function<void()>([] {});
    const auto runNow = [&] {
      return row.inProcess ? RunOnce(row, run) : EarlierRun(argv[0], index);
    };
    // Quick rows run more often, so that their median means something.
    const Figure first = runNow();
    const int runs = first.seconds < 0.05 ? 21 : first.seconds < 1 ? 5 : 3;
    std::vector<Figure> now{first};
    std::vector<Figure> before;
    for (int r = 0; r < runs; ++r) {
      if (!earlier.empty() && r < 3) before.push_back(EarlierRun(earlier, index));
      if (r > 0) now.push_back(runNow());
    }
    const Figure medianNow = Median(now);
    const Figure medianBefore = Median(before);
    char ratio[32] = "-";
    if (medianBefore.seconds > 0 && medianNow.seconds > 0) {
      std::snprintf(ratio, sizeof ratio, "%.1fx", medianBefore.seconds / medianNow.seconds);
    }
    const std::string heap = Megabytes(medianBefore.peakMB) + " / " + Megabytes(medianNow.peakMB);
    std::printf("%-66s %10s %10s %7s %9s %8s %4s %13s\n", row.task,
                Time(medianBefore.seconds).c_str(), Time(medianNow.seconds).c_str(), ratio,
                row.limit, Time(row.goalSeconds).c_str(),
                row.goalSeconds < 0                                                ? "-"
                : medianNow.seconds >= 0 && medianNow.seconds <= row.goalSeconds ? "yes"
                                                                                   : "no",
                heap.c_str());
    std::fflush(stdout);
  }
  std::printf("load after: %s", LoadAverage().c_str());
  std::error_code ignored;
  for (const char* kind : {"mixed", "codes"}) {
    fs::remove(fs::temp_directory_path() / (std::string("limits_bench_") + kind + ".csv"), ignored);
  }
  return 0;
}
