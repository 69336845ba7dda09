// SPDX-License-Identifier: BSD-3-Clause
// Speed and heap of the survey commands: the literal reference algorithms
// against the fast ones the program runs, on the real survey when it is at
// hand (otherwise on the project's sample survey) and on tables of 10,000,
// 100,000 and 1,000,000 records drawn from it. Ends with a table of both
// times, their ratio, the peak heap of each, and how the fast times grow
// from 100,000 to 1,000,000 records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_survey.h"
#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/boosting_reference.h"
#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/classification_tree_reference.h"
#include "zentrel/classifiers/classifier_comparison.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/classifiers/cross_validation_reference.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/test_split.h"
#include "zentrel/data/test_split_reference.h"

namespace {

using Survey = BenchSurvey;

// `count` records drawn from the survey by a fixed sequence, so that every
// run benchmarks the same table.
Survey Resampled(const Survey& survey, int count) {
  Survey table;
  table.name = std::to_string(count / 1000) + "k records";
  table.answerLists = survey.answerLists;
  table.records = ResampledRecords(survey.records, count);
  return table;
}

class NullProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override { benchmark::ClobberMemory(); }
};

class SilentFeedback final : public BoostingFeedback {
 public:
  void TrainingStarted() override {}
  void IterationStarting(int) override {}
  void TrainingAborted(int, double) override {}
};

// The fixed tables of the classifiers, made once: the program has them for
// its whole run, so they are not part of a command's heap.
ClassifierTables& Tables() {
  static const auto tables = std::make_unique<ClassifierTables>();
  return *tables;
}

TreeTrainingSet TrainingSet(const Survey& survey) {
  return {survey.records.data(), static_cast<int>(survey.records.size()),
          Tables().recordWeights.data(), &survey.answerLists};
}

enum class Kind { Reference, Fast };
using Command = std::function<void(Survey&, Kind)>;

void SplitThirty(Survey& survey, Kind kind) {
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CRandomPicker picker(clock);
  const int n = static_cast<int>(survey.records.size());
  MarkAllEnabled(survey.records.data(), n);
  const auto holdOut = kind == Kind::Fast ? HoldOutRecords : reference::HoldOutRecords;
  benchmark::DoNotOptimize(holdOut(survey.records.data(), n, 30, picker, [](int) {}));
  MarkAllEnabled(survey.records.data(), n);
}

void GrowSingleTree(Survey& survey, Kind kind) {
  std::fill_n(Tables().recordWeights.begin(), survey.records.size(), 1.0);
  int totalTreeNodes = 0;
  ResetTree(Tables().classificationTree, totalTreeNodes);
  const auto grow = kind == Kind::Fast ? GrowTree : reference::GrowTree;
  grow(Tables().classificationTree, 0, TrainingSet(survey), totalTreeNodes);
}

void TrainTenTrees(Survey& survey, Kind kind) {
  SilentFeedback feedback;
  int totalTreeNodes = 0;
  ResetBoostedTrees(Tables().boosting);
  const auto train = kind == Kind::Fast ? TrainBoosting : reference::TrainBoosting;
  benchmark::DoNotOptimize(train(survey.records[0], Tables().boosting, Tables().classificationTree,
                                 Tables().recordWeights.data(), TrainingSet(survey), totalTreeNodes,
                                 feedback));
}

// Classify with the one-neighbour classifier: the bar steps once per record.
void ClassifyOneNeighbour(Survey& survey, Kind kind) {
  NullProgress progress;
  const auto find = kind == Kind::Fast ? FindNearest : reference::FindNearest;
  benchmark::DoNotOptimize(find(survey.records.data(), static_cast<int>(survey.records.size()),
                                survey.records[survey.records.size() / 2], &progress));
}

// Calculate Training Error with the one-neighbour classifier: every record
// asks the whole table, through the run the classifier makes.
void OneNeighbourTrainingError(Survey& survey, Kind kind) {
  NullProgress progress;
  SilentFeedback feedback;
  ClassifierWorkspace workspace;
  workspace.records = survey.records.data();
  workspace.recordCount = static_cast<int>(survey.records.size());
  workspace.answerLists = &survey.answerLists;
  workspace.tables = &Tables();
  workspace.progress = &progress;
  workspace.feedback = &feedback;
  const ClassifierRow& row = SurveyClassifiers()[0];
  const auto classifier = (kind == Kind::Fast ? row.fast : row.literal)(workspace);
  const auto run = classifier->StartErrorRun(1);
  benchmark::DoNotOptimize(ErrorPercent(workspace.records, workspace.recordCount, 1, progress,
                                        [&](const SurveyRecord& r) { return run->Predict(r); })
                               .percent);
}

// k nearest neighbours' test error after a 30 percent split, k at its
// default: the fast search against the plain one it must match.
void NeighboursTestError(Survey& survey, Kind kind) {
  std::vector<SurveyRecord> records = survey.records;
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CRandomPicker picker(clock);
  const int n = static_cast<int>(records.size());
  HoldOutRecords(records.data(), n, 30, picker, [](int) {});
  NullProgress progress;
  SilentFeedback feedback;
  ClassifierWorkspace workspace;
  workspace.records = records.data();
  workspace.recordCount = n;
  workspace.answerLists = &survey.answerLists;
  workspace.tables = &Tables();
  workspace.progress = &progress;
  workspace.feedback = &feedback;
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    if (std::string(row.batchWord) != "knn") continue;
    workspace.parameters = &row.parameters;
    const auto classifier = (kind == Kind::Fast ? row.fast : row.literal)(workspace);
    const auto run = classifier->StartErrorRun(0);
    benchmark::DoNotOptimize(ErrorPercent(records.data(), n, 0, progress,
                                          [&](const SurveyRecord& r) { return run->Predict(r); })
                                 .percent);
  }
}

// Compare all classifiers after a 30 percent split: each trained afresh,
// its training and its test error measured.
void CompareAfterSplit(Survey& survey, Kind kind) {
  std::vector<SurveyRecord> records = survey.records;
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CRandomPicker picker(clock);
  const int n = static_cast<int>(records.size());
  HoldOutRecords(records.data(), n, 30, picker, [](int) {});
  benchmark::DoNotOptimize(
      CompareClassifiers(SurveyClassifiers(), records.data(), n, survey.answerLists,
                         kind == Kind::Fast ? ClassifierVersion::Fast : ClassifierVersion::Literal)
          .size());
}

// 10-fold cross-validation of every classifier of the table over all the
// records; the reference trains each one on a copy of its own, one at a time.
void CrossValidateTenFolds(Survey& survey, Kind kind) {
  const CrossValidationSettings settings{10, 1, 12345};
  if (kind == Kind::Reference) {
    benchmark::DoNotOptimize(
        reference::CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists,
                                 CrossValidationFolds(survey.records.data(),
                                                      static_cast<int>(survey.records.size()),
                                                      settings),
                                 settings.folds, ClassifierVersion::Fast)
            .size());
    return;
  }
  CrossValidationWatcher watcher;
  benchmark::DoNotOptimize(
      CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, settings, watcher)
          .rows.size());
}

// Times the cross-validation's progress reports and stop checks: a stop
// asked at any moment is answered at the next check.
class TimingWatcher final : public CrossValidationWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  void Progress(int, int) override { Gap(lastProgress, longestProgressGap); }
  bool StopRequested() override {
    Gap(lastCheck, longestCheckGap);
    return false;
  }

  double longestProgressGap = 0.0;
  double longestCheckGap = 0.0;

 private:
  static void Gap(Clock::time_point& last, double& longest) {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
  }

  Clock::time_point lastProgress = Clock::now();
  Clock::time_point lastCheck = Clock::now();
};

void CrossValidationFeedback(benchmark::State& state, Survey& survey) {
  for (auto _ : state) {
    TimingWatcher watcher;
    CrossValidate(SurveyClassifiers(), survey.records, survey.answerLists, {10, 1, 12345}, watcher);
    state.counters["longest_progress_gap_ms"] = watcher.longestProgressGap * 1000;
    state.counters["longest_stop_check_gap_ms"] = watcher.longestCheckGap * 1000;
  }
}

// The output text of a tree error run without a codebook: one marker per
// record, each put in front of the text. The literal way prepends them one
// by one; the dialog now joins them and prepends them once.
void MarkerTexts(Survey& survey, Kind kind) {
  std::string outputText = "earlier reports\r\n";
  const size_t n = survey.records.size();
  if (kind == Kind::Reference) {
    for (size_t i = 0; i < n; ++i) outputText.insert(0, TreeMarkerText(NO_SPLIT_ACCEPTED));
  } else {
    outputText.insert(0, PrependedTreeMarkerTexts(std::vector<uint8_t>(n, NO_SPLIT_ACCEPTED)));
  }
  benchmark::DoNotOptimize(outputText.data());
}

struct CommandInfo {
  const char* name;
  Command run;
  // Largest table each is run on; 0 for none.
  size_t referenceLimit;
  size_t fastLimit;
};

const CommandInfo kCommands[] = {
    {"split 30", SplitThirty, 100000, 1000000},
    {"tree", GrowSingleTree, 100000, 1000000},
    {"boosting (10 trees)", TrainTenTrees, 10000, 1000000},
    {"nn classify (1 query)", ClassifyOneNeighbour, 1000000, 1000000},
    {"nn training error", OneNeighbourTrainingError, 10000, 100000},
    {"knn test error", NeighboursTestError, 10000, 10000},
    {"tree markers text", MarkerTexts, 100000, 1000000},
    {"compare after split 30", CompareAfterSplit, 0, 100000},
    {"cv 10 folds", CrossValidateTenFolds, 10000, 1000000},
};

struct Figure {
  double ms = -1;
  double peakMB = -1;
};
// Command, table and kind to the figure measured.
std::map<std::string, std::map<std::string, std::map<Kind, Figure>>> figures;
std::vector<std::string> tableOrder;

void Register(Survey& survey) {
  tableOrder.push_back(survey.name);
  for (const CommandInfo& command : kCommands) {
    for (Kind kind : {Kind::Reference, Kind::Fast}) {
      const size_t limit = kind == Kind::Fast ? command.fastLimit : command.referenceLimit;
      if (survey.records.size() > limit) continue;
      const std::string name = std::string(command.name) + " / " + survey.name + " / " +
                               (kind == Kind::Fast ? "fast" : "reference");
      auto* benchmarkRun = benchmark::RegisterBenchmark(
          name.c_str(), [&survey, &command, kind](benchmark::State& state) {
            const size_t peak = HeapPeakOf([&] {
              for (auto _ : state) command.run(survey, kind);
            });
            const double peakMB = static_cast<double>(peak) / 1e6;
            state.counters["peak_heap_MB"] = peakMB;
            state.counters["records"] = static_cast<double>(survey.records.size());
          });
      benchmarkRun->Unit(benchmark::kMillisecond)->UseRealTime();
      // The literal algorithms run once: some take many seconds.
      if (kind == Kind::Reference)
        benchmarkRun->Iterations(1);
      else
        benchmarkRun->MinTime(0.2);
    }
  }
}

// Keeps every run's figures for the table printed at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const size_t first = name.find(" / ");
      const size_t second = name.find(" / ", first + 3);
      if (first == std::string::npos || second == std::string::npos) continue;
      const std::string command = name.substr(0, first);
      const std::string table = name.substr(first + 3, second - first - 3);
      const Kind kind =
          name.find("/ fast", second) != std::string::npos ? Kind::Fast : Kind::Reference;
      Figure& figure = figures[command][table][kind];
      figure.ms = run.GetAdjustedRealTime();
      const auto peak = run.counters.find("peak_heap_MB");
      if (peak != run.counters.end()) figure.peakMB = peak->second;
    }
  }
};

std::string Cell(double value, const char* format) {
  if (value < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PrintSummary() {
  std::printf("\n%-22s %-14s %12s %12s %10s %13s %13s\n", "command", "table", "reference ms",
              "fast ms", "ratio", "ref heap MB", "fast heap MB");
  for (const CommandInfo& command : kCommands) {
    for (const std::string& table : tableOrder) {
      const Figure reference = figures[command.name][table][Kind::Reference];
      const Figure fast = figures[command.name][table][Kind::Fast];
      if (fast.ms < 0 && reference.ms < 0) {
        std::printf("%-22s %-14s %12s\n", command.name, table.c_str(),
                    "(skipped: would take many minutes)");
        continue;
      }
      const double ratio = reference.ms > 0 && fast.ms > 0 ? reference.ms / fast.ms : -1;
      std::printf("%-22s %-14s %12s %12s %10s %13s %13s%s\n", command.name, table.c_str(),
                  Cell(reference.ms, "%.3f").c_str(), Cell(fast.ms, "%.3f").c_str(),
                  Cell(ratio, "%.0fx").c_str(), Cell(reference.peakMB, "%.1f").c_str(),
                  Cell(fast.peakMB, "%.1f").c_str(),
                  reference.ms < 0 ? "  (reference skipped: minutes)" : "");
    }
    const Figure at100k = figures[command.name]["100k records"][Kind::Fast];
    const Figure at1m = figures[command.name]["1000k records"][Kind::Fast];
    if (at100k.ms > 0 && at1m.ms > 0) {
      std::printf("%-22s growth of the fast time from 100k to 1000k records: %.1fx\n", command.name,
                  at1m.ms / at100k.ms);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  static Survey surveys[4];
  surveys[0] = LoadBenchSurvey();
  surveys[1] = Resampled(surveys[0], 10000);
  surveys[2] = Resampled(surveys[0], 100000);
  surveys[3] = Resampled(surveys[0], 1000000);
  for (Survey& survey : surveys) Register(survey);
  benchmark::RegisterBenchmark("cv 10 folds progress and stop, 1000k records",
                               [](benchmark::State& state) { CrossValidationFeedback(state, surveys[3]); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  Tables();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
