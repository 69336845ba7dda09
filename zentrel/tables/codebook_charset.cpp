// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/codebook_charset.h"

#include <algorithm>

#include "zentrel/data/text_charset.h"

// Scans the bytes once to pick among three outcomes, and converts in a second pass only when the
// highest code point fits one byte.
std::string CodebookInItsCharset(const std::string& bytes) {
  bool ascii = true;
  uint32_t highest = 0;
  for (size_t i = 0; i < bytes.size();) {
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceAt(bytes, i, &codePoint);
    if (length == 0) return bytes;
    ascii = ascii && length == 1;
    highest = std::max(highest, codePoint);
    i += length;
  }
  if (ascii) return bytes;
  if (highest > 0xFF) return std::string(UTF8_CODEBOOK_MARK) + bytes;
  std::string latin1;
  latin1.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t codePoint = 0;
    // The first pass accepted every sequence, so the length here is never 0 and the loop advances.
    i += Utf8SequenceAt(bytes, i, &codePoint);
    latin1 += static_cast<char>(codePoint);
  }
  return latin1;
}
