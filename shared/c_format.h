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

// ScanDecimal narrowed to int, as "%d" stores it.
bool ScanInt(std::string_view text, int32_t* value);
