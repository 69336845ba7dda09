// SPDX-License-Identifier: BSD-3-Clause
// How fast the readers take their files: the data file of 1,000,000 records
// (28 MB) and the codebook, read in blocks and parsed in place, against the
// line reader kept as their yardstick, which makes a string per line; and a
// training set of 100,000 points. Prints MB/s and the ratio to the line
// reader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "shared/zeroed_block.h"
#include "vorlix/points/training_set_file.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/data_file_reader_reference.h"

namespace {

const std::string kFolder = std::filesystem::temp_directory_path().string() + "/reading_bench";

// The real survey's lines when it is at hand (the sample's otherwise),
// repeated to a million records, in text mode.
const std::string& MillionRecordFile() {
  static const std::string path = [] {
    const bool real = std::filesystem::exists(MARKETING_DIR "/marketing.txt");
    const std::string source =
        real ? MARKETING_DIR "/marketing.txt" : SAMPLE_SURVEY_DIR "/data.txt";
    std::string lines;
    {
      std::FILE* in = std::fopen(source.c_str(), "rb");
      char buffer[1 << 16];
      for (size_t got; in != nullptr && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        lines.append(buffer, got);
      }
      if (in != nullptr) std::fclose(in);
    }
    std::filesystem::create_directories(kFolder);
    const std::string out = kFolder + "/data.txt";
    std::FILE* file = std::fopen(out.c_str(), "wb");
    int records = 0;
    size_t at = 0;
    while (records < MAX_RECORDS && !lines.empty()) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      std::string line = lines.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      at = end + 1 >= lines.size() ? 0 : end + 1;
      if (line.empty()) continue;
      line += "\r\n";
      std::fwrite(line.data(), 1, line.size(), file);
      ++records;
    }
    std::fclose(file);
    return out;
  }();
  return path;
}

void ReportBytes(benchmark::State& state, const std::string& path) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_DataFileInBlocks(benchmark::State& state) {
  const std::string& path = MillionRecordFile();
  const auto table = MakeZeroed<RecordTable>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadDataFile(path, table->slots, MAX_RECORDS).recordCount);
  }
  ReportBytes(state, path);
}

void BM_DataFileLineByLine(benchmark::State& state) {
  const std::string& path = MillionRecordFile();
  const auto table = MakeZeroed<RecordTable>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadDataFileReference(path, table->slots, MAX_RECORDS).recordCount);
  }
  ReportBytes(state, path);
}

void BM_Codebook(benchmark::State& state) {
  const bool real = std::filesystem::exists(MARKETING_DIR "/info.txt");
  const std::string path = real ? MARKETING_DIR "/info.txt" : SAMPLE_SURVEY_DIR "/info.txt";
  for (auto _ : state) {
    Codebook codebook;
    benchmark::DoNotOptimize(ReadCodebook(codebook, path));
  }
  ReportBytes(state, path);
}

// 100,000 point lines, read as the load reads them.
void BM_TrainingSet100k(benchmark::State& state) {
  std::filesystem::create_directories(kFolder);
  const std::string path = kFolder + "/set.txt";
  {
    std::string text(TRAINING_SET_HEADER);
    for (int i = 0; i < 100000; ++i) {
      text += "\r\n" + std::to_string(i % 5000) + "," + std::to_string(i % 3000) + ":" +
              std::to_string(1 + i % 2);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  for (auto _ : state) {
    TrainingSetReader reader;
    reader.Open(path);
    reader.ReadHeader();
    PlanePoint point;
    int points = 0;
    while (reader.ReadPoint(&point) == PointLineResult::Point) ++points;
    benchmark::DoNotOptimize(points);
  }
  ReportBytes(state, path);
}

}  // namespace

BENCHMARK(BM_DataFileInBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataFileLineByLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Codebook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainingSet100k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
