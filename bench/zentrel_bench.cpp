// Speed of the survey classifiers on the real survey when it is at hand,
// otherwise on the project's sample survey.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/classification_tree.h"
#include "zentrel/classifiers/classifier_tables.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"

namespace {

struct Survey {
  std::unique_ptr<RecordTable> table = std::make_unique<RecordTable>();
  int recordCount = 0;
  Codebook codebook;
};

// Loads the survey once; every record is a training record.
const Survey& LoadedSurvey() {
  static const Survey survey = [] {
    Survey loaded;
    const bool real = std::filesystem::exists(MARKETING_DIR "/marketing.txt");
    const std::string dir = real ? MARKETING_DIR : SAMPLE_SURVEY_DIR;
    const std::string data = dir + (real ? "/marketing.txt" : "/data.txt");
    loaded.recordCount = ReadDataFile(data, loaded.table->slots, MAX_RECORDS).recordCount;
    ReadCodebook(loaded.codebook, dir + "/info.txt");
    for (int i = 0; i < loaded.recordCount; ++i) loaded.table->slots[i].enabled = 1;
    return loaded;
  }();
  return survey;
}

class SilentFeedback : public BoostingFeedback {
 public:
  void TrainingStarted() override {}
  void IterationStarting(int) override {}
  void TrainingAborted(int, double) override {}
};

void BM_GrowSingleTree(benchmark::State& state) {
  const Survey& survey = LoadedSurvey();
  auto tables = std::make_unique<ClassifierTables>();
  std::fill_n(tables->recordWeights.begin(), survey.recordCount, 1.0);
  const TreeTrainingSet set{survey.table->slots, survey.recordCount,
                            tables->recordWeights.data(), &survey.codebook.answerLists};
  int totalTreeNodes = 0;
  for (auto _ : state) {
    ResetTree(tables->classificationTree, totalTreeNodes);
    GrowTree(tables->classificationTree, 0, set, totalTreeNodes);
  }
  state.counters["records"] = survey.recordCount;
  state.counters["nodes"] = totalTreeNodes;
  state.counters["records_per_s"] =
      benchmark::Counter(survey.recordCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GrowSingleTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrainBoosting(benchmark::State& state) {
  const Survey& survey = LoadedSurvey();
  auto tables = std::make_unique<ClassifierTables>();
  const TreeTrainingSet set{survey.table->slots, survey.recordCount,
                            tables->recordWeights.data(), &survey.codebook.answerLists};
  SilentFeedback feedback;
  int totalTreeNodes = 0;
  for (auto _ : state) {
    ResetBoostedTrees(tables->boosting);
    benchmark::DoNotOptimize(TrainBoosting(survey.table->slots[0], tables->boosting,
                                           tables->classificationTree,
                                           tables->recordWeights.data(), set, totalTreeNodes,
                                           feedback));
  }
  int trees = 0;
  while (trees < BOOSTING_TREES && tables->boosting.classifierWeights[trees] > 0) ++trees;
  state.counters["voting_trees"] = trees;
}
BENCHMARK(BM_TrainBoosting)->Unit(benchmark::kMillisecond)->Iterations(1);

// One query against the whole table: the cost of Classify, and of each
// record of an error run.
void BM_FindNearest(benchmark::State& state) {
  const Survey& survey = LoadedSurvey();
  int query = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNearest(survey.table->slots, survey.recordCount,
                                         survey.table->slots[query], nullptr));
    query = (query + 1) % survey.recordCount;
  }
  state.counters["records_per_s"] =
      benchmark::Counter(survey.recordCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindNearest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
