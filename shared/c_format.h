// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// printf-style formatting by the C library's own rules, always in the "C"
// numeric locale (a full stop before decimals), whatever locale the process
// runs in: a window toolkit may have switched it to the user's.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads a decimal integer the way the C library's "%d" conversion does:
// leading white space is skipped, an optional sign and then digits are taken,
// and reading stops at the first other character ("12abc" reads as 12).
// Returns false when no digit follows, leaving *value untouched. As with the
// C library, a number too large for a long is clamped to its range; callers
// keep the low bits they need ("%d" itself keeps the low 32).
bool ScanDecimal(std::string_view text, int64_t* value);

// `text` with every byte below 32 and 127 written as "\n", "\t", "\r" or
// "\xHH", so that a message echoing a word or a file name stays one line.
std::string PrintableText(std::string_view text);

// ScanDecimal narrowed to int, as "%d" stores it.
bool ScanInt(std::string_view text, int32_t* value);

// Keeps, of a text given in parts, what ScanDecimal reads of it and whether
// it is a short word, in a few bytes however long the text: white space
// before the number is kept as one byte, zeros before its first other digit
// as one zero, digits beyond the twenty-first (the value is clamped by then)
// not at all, and of what follows the number, or of a text that begins no
// number, only the first four bytes. ScanDecimal on Kept() then reads what it
// would read on the whole text, and Kept() equals a word of up to three bytes
// ("NA") only when the whole text does.
class ScanPrefix {
 public:
  void Add(std::string_view part);
  std::string_view Kept() const { return std::string_view(kept, length); }
  void Clear() {
    length = 0;
    phase = Phase::Lead;
    digits = 0;
  }

 private:
  enum class Phase { Lead, Sign, Digits, Tail };
  static constexpr size_t kCapacity = 32;
  void Push(char c) {
    if (length < kCapacity) kept[length++] = c;
  }

  char kept[kCapacity] = {};
  size_t length = 0;
  Phase phase = Phase::Lead;
  int digits = 0;  // digits kept, a lone leading zero counted
};
