// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"

// The survey the zentrel benchmarks start from: the real one where the
// build names its folder (MARKETING_DIR) and it is there, else the sample
// (SAMPLE_SURVEY_DIR). Every record is enabled; returns the survey's name.
inline std::string LoadBenchSurvey(std::vector<SurveyRecord>& records, Codebook& codebook) {
  const bool real = std::filesystem::exists(MARKETING_DIR "/marketing.txt");
  const std::string dir = real ? MARKETING_DIR : SAMPLE_SURVEY_DIR;
  auto table = std::make_unique<RecordTable>();
  const int count =
      ReadDataFile(dir + (real ? "/marketing.txt" : "/data.txt"), table->slots, MAX_RECORDS)
          .recordCount;
  records.assign(table->slots, table->slots + count);
  for (SurveyRecord& record : records) record.enabled = 1;
  ReadCodebook(codebook, dir + "/info.txt");
  return real ? "real survey" : "sample survey";
}

// A survey as the classifier benchmarks hold it.
struct BenchSurvey {
  std::string name;
  std::vector<SurveyRecord> records;
  AnswerLists answerLists;
};

// The survey above with its answer lists.
inline BenchSurvey LoadBenchSurvey() {
  BenchSurvey survey;
  Codebook codebook;
  survey.name = LoadBenchSurvey(survey.records, codebook);
  survey.answerLists = codebook.answerLists;
  return survey;
}

// `count` records drawn from `records` by a fixed sequence, so that every
// run and every benchmark measures the same table.
inline std::vector<SurveyRecord> ResampledRecords(const std::vector<SurveyRecord>& records,
                                                  int count) {
  std::vector<SurveyRecord> drawn;
  drawn.reserve(static_cast<size_t>(count));
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    drawn.push_back(records[(state & 0x7fffffff) % records.size()]);
  }
  return drawn;
}
