// SPDX-License-Identifier: BSD-3-Clause
// The codebook reader against a second reading of the same bytes: the same
// status, question texts and answer lists; and every list is such that the
// labels of the records and the query's choices can be looked up in it.

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/text_file.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/data/codebook_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::string path = WriteScratchFile("info.txt", file);
  Codebook codebook;
  const CodebookStatus status = ReadCodebook(codebook, path);
  const ModelCodebook model = ModelReadCodebook(file);

  FUZZ_CHECK(status == model.status);
  FUZZ_CHECK(codebook.questionTexts == model.codebook.questionTexts);
  FUZZ_CHECK(codebook.answerLists == model.codebook.answerLists);
  FUZZ_CHECK(CodebookErrorMessage(status).empty() == (status == CodebookStatus::Read));
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    for (const std::string& answer : codebook.answerLists[k]) {
      FUZZ_CHECK(!answer.empty() && answer.size() <= MAX_CODEBOOK_LINE_LENGTH);
    }
    // Every code has a label: its entry, "NA", or the bare number.
    for (int code = 0; code < 256; ++code) FUZZ_CHECK(!CodeLabel(codebook.answerLists, k, code).empty());
  }
  return 0;
}
