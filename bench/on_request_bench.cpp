// SPDX-License-Identifier: BSD-3-Clause
// The classifiers on request (k nearest neighbours, the impurity tree,
// multi-class boosting) on 1,000,000 records drawn from the real survey
// (the sample survey when the real one is not at hand): each one's test
// error after a 30 percent split, training included, against its goal, and
// the plain version against the fast one on a smaller table of the same
// draw. Ends with a table of the figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_survey.h"
#include "shared/local_clock.h"
#include "shared/random_picker.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/error_evaluation.h"
#include "zentrel/classifiers/silent_feedback.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/test_split.h"

namespace {

using Survey = BenchSurvey;

// `count` records drawn by the same fixed sequence as zentrel_bench's
// tables, then 30 percent held out by a frozen clock: every run measures
// the same split.
Survey SplitResampled(const Survey& survey, int count) {
  Survey table;
  table.name = std::to_string(count / 1000) + "k records";
  table.answerLists = survey.answerLists;
  table.records = ResampledRecords(survey.records, count);
  MarkAllEnabled(table.records.data(), count);
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CRandomPicker picker(clock);
  HoldOutRecords(table.records.data(), count, 30, picker, [](int) {});
  return table;
}

struct OnRequestRow {
  const char* word;
  // The parameters the goal names; the row's defaults otherwise.
  std::map<std::string, int> values;
  double goalMs;
  // The table the plain version runs on beside the fast one.
  int plainRecords;
};

const OnRequestRow kRows[] = {
    {"knn", {}, 3000, 10000},
    {"cart", {}, 500, 100000},
    {"adaboost", {{"rounds", 100}}, 10000, 100000},
};

// The test error of the row's classifier, trained afresh.
float TestError(const Survey& survey, const OnRequestRow& wanted, ClassifierVersion version) {
  ClassifierRow row;
  for (const ClassifierRow& each : AllSurveyClassifiers()) {
    if (std::string(each.batchWord) == wanted.word) row = each;
  }
  for (ClassifierParameter& parameter : row.parameters) {
    const auto found = wanted.values.find(parameter.key);
    if (found != wanted.values.end()) parameter.value = found->second;
  }
  const auto tables = std::make_unique<ClassifierTables>();
  SilentProgress progress;
  SilentFeedback feedback;
  ClassifierWorkspace workspace;
  workspace.records = survey.records.data();
  workspace.recordCount = static_cast<int>(survey.records.size());
  workspace.answerLists = &survey.answerLists;
  workspace.tables = tables.get();
  workspace.progress = &progress;
  workspace.feedback = &feedback;
  const auto classifier = MakeClassifier(row, version, workspace);
  const auto run = classifier->StartErrorRun(0);
  return ErrorPercent(workspace.records, workspace.recordCount, 0, progress,
                      [&](const SurveyRecord& r) { return run->Predict(r); })
      .percent;
}

struct Figure {
  double ms = -1;
  float percent = -1;
};
// Row word, table name and version to the figure measured.
std::map<std::string, std::map<std::string, std::map<ClassifierVersion, Figure>>> figures;

void Register(const Survey& survey, const OnRequestRow& row, ClassifierVersion version) {
  const std::string name = std::string(row.word) + " test error / " + survey.name + " / " +
                           (version == ClassifierVersion::Fast ? "fast" : "plain");
  benchmark::RegisterBenchmark(name.c_str(),
                               [&survey, &row, version](benchmark::State& state) {
                                 float percent = -1;
                                 for (auto _ : state) percent = TestError(survey, row, version);
                                 state.counters["test_error_percent"] = percent;
                                 figures[row.word][survey.name][version].percent = percent;
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(version == ClassifierVersion::Fast ? 3 : 1)
      ->ReportAggregatesOnly(false);
}

// Keeps the median of each benchmark's runs for the table at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const size_t first = name.find(" test error / ");
      const size_t second = name.find(" / ", first + 14);
      if (first == std::string::npos || second == std::string::npos) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      const ClassifierVersion version = name.compare(second + 3, 4, "fast") == 0
                                            ? ClassifierVersion::Fast
                                            : ClassifierVersion::Literal;
      figures[name.substr(0, first)][name.substr(first + 14, second - first - 14)][version].ms =
          run.GetAdjustedRealTime();
    }
  }
};

void PrintSummary(const std::string& large) {
  std::printf("\n%-9s %-14s %10s %9s %5s   %-12s %10s %10s %7s  %s\n", "row", "table", "fast ms",
              "goal ms", "met", "plain table", "plain ms", "fast ms", "ratio", "errors equal");
  for (const OnRequestRow& row : kRows) {
    const Figure fast = figures[row.word][large][ClassifierVersion::Fast];
    const std::string small = std::to_string(row.plainRecords / 1000) + "k records";
    const Figure plainSmall = figures[row.word][small][ClassifierVersion::Literal];
    const Figure fastSmall = figures[row.word][small][ClassifierVersion::Fast];
    const double ratio = plainSmall.ms > 0 && fastSmall.ms > 0 ? plainSmall.ms / fastSmall.ms : 0;
    std::printf("%-9s %-14s %10.1f %9.0f %5s   %-12s %10.1f %10.1f %6.1fx  %s\n", row.word,
                large.c_str(), fast.ms, row.goalMs,
                fast.ms < 0             ? "-"
                : fast.ms <= row.goalMs ? "yes"
                                        : "NO",
                small.c_str(), plainSmall.ms, fastSmall.ms, ratio,
                plainSmall.percent == fastSmall.percent ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Survey survey = LoadBenchSurvey();
  static std::map<int, Survey> tables;
  for (const OnRequestRow& row : kRows) {
    if (tables.count(row.plainRecords) == 0) {
      tables[row.plainRecords] = SplitResampled(survey, row.plainRecords);
    }
  }
  tables[1000000] = SplitResampled(survey, 1000000);
  for (const OnRequestRow& row : kRows) {
    const Survey& small = tables[row.plainRecords];
    Register(small, row, ClassifierVersion::Literal);
    Register(small, row, ClassifierVersion::Fast);
  }
  for (const OnRequestRow& row : kRows) Register(tables[1000000], row, ClassifierVersion::Fast);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(tables[1000000].name);
  benchmark::Shutdown();
  return 0;
}
