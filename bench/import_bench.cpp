// SPDX-License-Identifier: BSD-3-Clause
// Importing tables: a CSV of 1,000,000 rows and 14 columns made into a
// survey (read, coded, both files written), its time and its heap peak;
// and hostile tables made into points on the plane (a header of empty
// fields, a row of them, numbers then rows of missing values), the heap
// peak of each against its file's size. Figures, not tests.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/allocation_counter.h"
#include "bench/bench_folder.h"
#include "bench/import_tables.h"
#include "shared/tables/table_file.h"
#include "vorlix/tables/plane_import.h"
#include "zentrel/tables/survey_import.h"

namespace {

constexpr double kMB = 1e6;
constexpr int kRows = 1000000;

const BenchFolder& Folder() {
  static const BenchFolder folder("import-bench");
  return folder;
}

std::string WriteTable(const std::string& kind) {
  const std::string path = Folder().path + "/" + kind + ".csv";
  if (!WriteImportTable(path, kind)) std::abort();
  return path;
}

void BM_ImportCsv(benchmark::State& state, const std::string& kind) {
  const std::string table = WriteTable(kind);
  const std::string survey = Folder().path + "/" + kind;
  size_t peak = 0;
  bool imported = false;
  for (auto _ : state) {
    peak = HeapPeakOf([&] { imported = ImportSurvey(table, survey, {}).imported; });
  }
  if (!imported) state.SkipWithError("the import failed");
  state.counters["rows"] = kRows;
  state.counters["file_MB"] = std::filesystem::file_size(table) / kMB;
  state.counters["peak_heap_MB"] = peak / kMB;
}

// The table read alone, the part of the import that the parse bounds.
void BM_ReadCsvTable(benchmark::State& state, const std::string& kind) {
  const std::string path = WriteTable(kind);
  bool read = false;
  for (auto _ : state) {
    Table table;
    std::string error;
    read = ReadTableFile(path, kRows, &table, &error);
    benchmark::DoNotOptimize(table.rowCount);
  }
  if (!read) state.SkipWithError("the read failed");
  state.counters["rows"] = kRows;
}

// "header": 10 MiB of commas as the header; "row": a header of three
// columns and a row of 100 MiB of commas; "missing": two columns of many
// numbers, then 100 MiB of rows with both missing.
std::string WriteHostileTable(const std::string& kind) {
  const std::string path = Folder().path + "/" + kind + "-hostile.csv";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const std::string commas(size_t{1} << 20, ',');
  if (kind == "header") {
    for (int i = 0; i < 10; ++i) std::fputs(commas.c_str(), file);
    std::fputs("\n1,2,a\n", file);
  } else if (kind == "row") {
    std::fputs("x,y,c\n", file);
    for (int i = 0; i < 100; ++i) std::fputs(commas.c_str(), file);
    std::fputs("\n", file);
  } else {
    std::fputs("x,y,c\n", file);
    for (int i = 0; i < 200; ++i) std::fprintf(file, "%d,%d,%c\n", i, i, "ab"[i % 2]);
    std::string rows;
    for (int i = 0; i < (1 << 20) / 3; ++i) rows += ",,\n";
    for (int i = 0; i < 100; ++i) std::fputs(rows.c_str(), file);
  }
  std::fclose(file);
  return path;
}

void BM_ImportHostilePlane(benchmark::State& state, const std::string& kind) {
  const std::string table = WriteHostileTable(kind);
  size_t peak = 0;
  for (auto _ : state) {
    peak = HeapPeakOf([&] { benchmark::DoNotOptimize(ImportPlanePoints(table, 400, 300, {})); });
  }
  const double fileMB = std::filesystem::file_size(table) / kMB;
  state.counters["file_MB"] = fileMB;
  state.counters["peak_heap_MB"] = peak / kMB;
  // The bound: twice the file's size and 64 MB.
  state.counters["peak_per_bound"] = peak / kMB / (2 * fileMB + 64 * 1.048576);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ImportHostilePlane, header, std::string("header"))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportHostilePlane, row, std::string("row"))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportHostilePlane, missing, std::string("missing"))
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ImportCsv, mixed, std::string("mixed"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCsvTable, mixed, std::string("mixed"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCsvTable, codes, std::string("codes"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportCsv, codes, std::string("codes"))->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
