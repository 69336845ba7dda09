// SPDX-License-Identifier: BSD-3-Clause
// "%d" scanning and the percent field against the C library: ScanDecimal
// and ScanInt give what strtoll and sscanf's "%d" give, and the percent
// field takes exactly the whole numbers 0 to 100 with blanks around them.

#include <cstdio>
#include <string>

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/c_format.h"
#include "zentrel/ui/core/percent_field.h"

namespace {

// The percent field's rule, read the other way round: the text without its
// blanks must print back as itself as a number from 0 to 100 (leading
// zeros allowed).
bool ModelPercent(std::string_view text, int* percent) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const size_t last = text.find_last_not_of(" \t");
  std::string_view digits = text.substr(first, last - first + 1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  for (int value = 0; value <= 100; ++value) {
    if (std::to_string(value) == digits) {
      *percent = value;
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  int64_t wide = 12345;
  const bool scanned = ScanDecimal(text, &wide);
  const std::optional<int64_t> expected = ModelScan(text);
  FUZZ_CHECK(scanned == expected.has_value());
  FUZZ_CHECK(scanned ? wide == *expected : wide == 12345);

  int32_t narrow = 678;
  FUZZ_CHECK(ScanInt(text, &narrow) == scanned);
  if (scanned) {
    FUZZ_CHECK(narrow == static_cast<int32_t>(static_cast<uint32_t>(*expected)));
    // glibc's "%d" itself, on text without a NUL inside.
    if (text.find('\0') == std::string_view::npos) {
      int viaScanf = 0;
      const std::string copy(text);
      FUZZ_CHECK(std::sscanf(copy.c_str(), "%d", &viaScanf) == 1);
      FUZZ_CHECK(viaScanf == narrow);
    }
  }

  uint8_t percent = 200;
  int modelPercent = -1;
  const bool taken = ParsePercentField(text, &percent);
  FUZZ_CHECK(taken == ModelPercent(text, &modelPercent));
  FUZZ_CHECK(taken ? percent == modelPercent : percent == 200);
  return 0;
}
