// SPDX-License-Identifier: BSD-3-Clause
// The data file reader, in blocks of any size, against a second reading of
// the same bytes: the same
// record count (an independent line count), the same codes in every slot,
// and nothing written beyond the count or into the enabled bytes.

#include <cstring>
#include <vector>

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "zentrel/data/data_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small table, so that inputs reach its capacity too; the first byte
  // chooses it and the slots' prior contents.
  FuzzBytes bytes(data, size);
  const int capacity = 1 + bytes.Below(64);
  // Blocks small enough to cut lines, fields and line ends anywhere.
  const size_t blockSize = 2 + bytes.Below(64);
  SurveyRecord before;
  std::memset(&before, bytes.Byte(), sizeof before);
  const std::string_view file = bytes.Rest();

  std::vector<SurveyRecord> slots(static_cast<size_t>(capacity) + 1, before);
  const std::string path = WriteScratchFile("data.txt", file);
  const DataFileResult result = ReadDataFile(path, slots.data(), capacity, blockSize);
  const ModelDataFile model = ModelReadDataFile(file, before, capacity);

  FUZZ_CHECK(result.opened);
  FUZZ_CHECK(result.recordCount == static_cast<int>(model.records.size()));
  FUZZ_CHECK(result.truncated == model.truncated);
  for (int i = 0; i < result.recordCount; ++i) {
    FUZZ_CHECK(std::memcmp(slots[i].code, model.records[i].code, ATTRIBUTE_COUNT) == 0);
    FUZZ_CHECK(slots[i].enabled == before.enabled);
  }
  for (size_t i = static_cast<size_t>(result.recordCount); i < slots.size(); ++i) {
    FUZZ_CHECK(std::memcmp(&slots[i], &before, sizeof before) == 0);
  }
  return 0;
}
