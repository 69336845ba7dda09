// SPDX-License-Identifier: BSD-3-Clause
// The table readers and both imports on any bytes, as a CSV or an ARFF file
// (the first byte chooses): a table read has a value for every row of every
// column it keeps; a survey made of it reads back through the data-file and
// codebook readers with a record per row and every code labelled, by a label
// that names that code, or "NA"; the points made of it lie inside their plane.

#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shared/tables/table_file.h"
#include "vorlix/tables/plane_import.h"
#include "zentrel/classifiers/query_reader.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/tables/survey_import.h"

namespace {

constexpr int kMaxRows = 2000;

void CheckColumns(const Table& table) {
  for (const TableColumn& column : table.columns) {
    if (column.Unusable()) continue;
    if (column.manyValues) {
      FUZZ_CHECK(column.numbers.size() == static_cast<size_t>(table.rowCount));
    } else {
      FUZZ_CHECK(column.valueIndex.size() == static_cast<size_t>(table.rowCount));
      FUZZ_CHECK(column.values.size() <= static_cast<size_t>(MAX_COLUMN_VALUES));
      for (const uint8_t index : column.valueIndex) {
        FUZZ_CHECK(index == MISSING_VALUE || index < column.values.size());
      }
    }
  }
}

void CheckSurvey(const Table& table, const std::string& path) {
  std::string data;
  std::string codebookBytes;
  std::vector<std::string> messages;
  std::string error;
  if (!MakeSurveyFiles(table, path, {}, &data, &codebookBytes, &messages, &error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return;
  }
  const std::string dataPath = WriteScratchFile("survey/data.txt", data);
  const std::string codebookPath = WriteScratchFile("survey/info.txt", codebookBytes);
  Codebook codebook;
  FUZZ_CHECK(ReadCodebook(codebook, codebookPath) == CodebookStatus::Read);
  const auto records = std::make_unique<SurveyRecord[]>(kMaxRows + 1);
  const DataFileResult read = ReadDataFile(dataPath, records.get(), kMaxRows + 1);
  FUZZ_CHECK(read.recordCount == table.rowCount);
  for (int r = 0; r < read.recordCount; ++r) {
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      const uint8_t code = records[r].code[k];
      const auto& answers = codebook.answerLists[k];
      FUZZ_CHECK(code == NA_CODE || (code < answers.size() && answers[code] != ZERO_NOT_USED));
      // The label names the code it stands at, as the query grid reads it.
      FUZZ_CHECK(code == NA_CODE || QueryCode(answers[code]) == code);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool arff = data[0] % 2 == 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = WriteScratchFile(arff ? "t.arff" : "t.csv", bytes);
  Table table;
  std::string error;
  if (!ReadTableFile(path, kMaxRows, &table, &error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  CheckColumns(table);
  CheckSurvey(table, path);

  const int width = 1 + data[0] * 3;
  const PlaneImportOutcome plane = ImportPlanePoints(path, width, 200, {});
  if (plane.imported) {
    FUZZ_CHECK(!plane.points.empty() && plane.points.size() <= POINT_CAPACITY);
    for (const PlanePoint& point : plane.points) {
      FUZZ_CHECK(point.type == 1 || point.type == 2);
      FUZZ_CHECK(point.x >= 0 && point.x < width && point.y >= 0 && point.y < 200);
    }
  }
  return 0;
}
