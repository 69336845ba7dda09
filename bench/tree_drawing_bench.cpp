// SPDX-License-Identifier: BSD-3-Clause
// The tree drawing of the impurity trees (`cart`, `adaboost`): time, heap
// peak, boxes drawn and SVG size, on the real survey and on it resampled to
// the table's 1,000,000 records, for the default depth and the deepest.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bench_survey.h"
#include "zentrel/classifiers/impurity_tree.h"
#include "zentrel/classifiers/multi_class_boosting.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/tree_drawing.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

// The records stay beside the codebook that explains them. InputOf hands out pointers into both,
// so a Survey has to outlive each drawing input made from it.
struct Survey {
  std::vector<SurveyRecord> records;
  Codebook codebook;
};

const Survey& RealSurvey() {
  // Filled on the first call and kept to the end of the program. Google Benchmark may enter a
  // benchmark function several times while it settles the iteration count, and the static spares a
  // fresh load each time.
  static const Survey survey = [] {
    Survey loaded;
    LoadBenchSurvey(loaded.records, loaded.codebook);
    return loaded;
  }();
  return survey;
}

// The real survey drawn again to the table's size by a fixed sequence.
const Survey& LargestSurvey() {
  static const Survey survey = [] {
    Survey large;
    // Resampling only draws records again, so the questions and answers stay those of the real
    // survey.
    large.codebook = RealSurvey().codebook;
    large.records = ResampledRecords(RealSurvey().records, MAX_RECORDS);
    return large;
  }();
  return survey;
}

// The resampled table is built only once a benchmark asks for it with a nonzero argument.
const Survey& SurveyOf(int largest) { return largest != 0 ? LargestSurvey() : RealSurvey(); }

std::vector<int> AllRows(const Survey& survey) {
  std::vector<int> rows(survey.records.size());
  for (size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<int>(r);
  return rows;
}

// The input borrows the survey's vectors and copies nothing.
TreeDrawingInput InputOf(const Survey& survey) {
  TreeDrawingInput input;
  input.answerLists = &survey.codebook.answerLists;
  input.questionTexts = &survey.codebook.questionTexts;
  input.records = survey.records.data();
  input.recordCount = static_cast<int>(survey.records.size());
  return input;
}

void Report(benchmark::State& state, const TreeDrawing& drawing, size_t nodes, size_t heap) {
  int boxes = 0;
  // Each comparison adds 0 or 1, so rectangles with a negative node are left out of the count.
  for (const DrawnRect& rect : drawing.rects) boxes += rect.node >= 0;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["boxes"] = boxes;
  // The SVG is written here, after the timed loop, so its cost is not part of the reported time.
  state.counters["svg_MB"] = static_cast<double>(TreeSvg(drawing).size()) / 1e6;
  state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
}

// Args: the largest survey or the real one, the depth, the fewest records a leaf holds.
void BM_DrawCartTree(benchmark::State& state) {
  const Survey& survey = SurveyOf(static_cast<int>(state.range(0)));
  const std::vector<int> rows = AllRows(survey);
  // Grown before the loop, so only the drawing is timed. Every row weighs 1.0; with the arguments
  // {1, 30, 1} this is the resampled survey, depth 30 and leaves of at least one record.
  const ImpurityTree tree =
      GrowImpurityTree(survey.records.data(), rows, std::vector<double>(rows.size(), 1.0),
                       {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
  const TreeDrawingInput input = InputOf(survey);
  // Declared outside the loop so that Report can read the last drawing.
  TreeDrawing drawing;
  for (auto _ : state) {
    drawing = DrawTree(tree, input, "Impurity tree");
    benchmark::DoNotOptimize(drawing.rects.data());
  }
  // The heap is measured on one extra drawing, apart from the timed ones.
  const size_t heap = HeapPeakOf([&] { benchmark::DoNotOptimize(DrawTree(tree, input, "")); });
  Report(state, drawing, tree.nodes.size(), heap);
}

// Args: the largest survey or the real one, the rounds, the depth.
void BM_DrawAdaboostTrees(benchmark::State& state) {
  const Survey& survey = SurveyOf(static_cast<int>(state.range(0)));
  const MultiClassBoosting boosting =
      TrainMultiClassBoosting(survey.records.data(), AllRows(survey),
                              {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
  TrainedModel model;
  size_t nodes = 0;
  for (size_t t = 0; t < boosting.trees.size(); ++t) {
    // The model points into boosting.trees, so boosting must stay alive and unchanged while the
    // model is drawn. Tree and vote are pushed together to keep the same index in both lists.
    model.impurityTrees.push_back(&boosting.trees[t]);
    model.impurityVotes.push_back(boosting.votes[t]);
    nodes += boosting.trees[t].nodes.size();
  }
  const TreeDrawingInput input = InputOf(survey);
  TreeDrawing drawing;
  for (auto _ : state) {
    drawing = DrawModel(model, "Multi-class boosting", input);
    benchmark::DoNotOptimize(drawing.rects.data());
  }
  const size_t heap =
      HeapPeakOf([&] { benchmark::DoNotOptimize(DrawModel(model, "", input)); });
  Report(state, drawing, nodes, heap);
}

}  // namespace

BENCHMARK(BM_DrawCartTree)
    ->ArgNames({"largest", "depth", "leaf"})
    ->Args({0, 8, 2})
    ->Args({0, 30, 1})
    ->Args({1, 8, 2})
    ->Args({1, 30, 1})
    ->Unit(benchmark::kMillisecond);
// Both runs use the real survey, the first argument being 0.
BENCHMARK(BM_DrawAdaboostTrees)
    ->ArgNames({"largest", "rounds", "depth"})
    ->Args({0, 50, 2})
    ->Args({0, 200, 10})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
