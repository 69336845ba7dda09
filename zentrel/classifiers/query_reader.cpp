// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/query_reader.h"

#include <cstdint>

#include "shared/c_format.h"
#include "zentrel/data/survey_record.h"

// Reads the number before the first full stop as a code, or gives NA_CODE.
uint8_t QueryCode(std::string_view answerText) {
  const size_t stop = answerText.find('.');
  if (stop == std::string_view::npos) return NA_CODE;
  int64_t value = 0;
  if (!ScanDecimal(answerText.substr(0, stop), &value)) return NA_CODE;
  // Only the low byte is kept: 300 gives 44, -1 gives 255.
  return static_cast<uint8_t>(static_cast<uint64_t>(value));
}
