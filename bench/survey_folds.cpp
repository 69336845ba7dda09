// SPDX-License-Identifier: BSD-3-Clause
// Prints the fold of every record of a survey as `zentrel-batch --seed SEED
// cv FOLDS` deals them: one line per record of DIR/data/data.txt, in the
// file's order, the fold from 0. The quality benchmark hands these to
// another library's cross-validation, so both are measured on the same folds.
//
//   survey_folds DIR FOLDS SEED
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"

namespace {

// A whole number from `least` to `most`, or -1.
long long NumberArgument(const char* text, long long least, long long most) {
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && number >= least && number <= most ? number : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const long long folds = argc == 4 ? NumberArgument(argv[2], MIN_FOLDS, MAX_FOLDS) : -1;
  const long long seed = argc == 4 ? NumberArgument(argv[3], 0, UINT32_MAX) : -1;
  if (folds < 0 || seed < 0) {
    std::fprintf(stderr, "usage: survey_folds DIR FOLDS SEED (FOLDS %d to %d, SEED 0 to %u)\n",
                 MIN_FOLDS, MAX_FOLDS, UINT32_MAX);
    return 2;
  }
  const auto table = std::make_unique<RecordTable>();
  const std::string path = std::string(argv[1]) + "/" + DATA_FILE_PATH;
  const DataFileResult read = ReadDataFile(path, table->slots, MAX_RECORDS);
  if (!read.opened) {
    std::fprintf(stderr, "survey_folds: cannot read %s\n", path.c_str());
    return 1;
  }
  CrossValidationSettings settings;
  settings.folds = static_cast<int>(folds);
  settings.repeats = 1;
  settings.seed = static_cast<uint32_t>(seed);
  const std::vector<std::vector<int>> dealt =
      CrossValidationFolds(table->slots, read.recordCount, settings);
  for (const int fold : dealt.at(0)) std::printf("%d\n", fold);
  return 0;
}
