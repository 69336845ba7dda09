// SPDX-License-Identifier: BSD-3-Clause
#include "shared/c_format.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace {

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
 public:
  // The locale object is built on first use and shared by later scopes. uselocale changes the
  // calling thread alone, where setlocale would change the whole process.
  CLocaleScope() {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    previous = uselocale(cLocale);
  }
  ~CLocaleScope() { uselocale(previous); }
  // A copy would restore the previous locale a second time, perhaps after another scope had begun.
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous;
};

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Formats twice: once to measure, once to write. An empty result or a formatting error gives an
// empty string.
std::string CFormat(const char* format, ...) {
  CLocaleScope cLocale;
  va_list args;
  va_start(args, format);
  va_list measure;
  // The measuring pass uses up its argument list, so the writing pass needs its own.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    // One byte more for the terminating NUL that vsnprintf writes; the second resize drops it.
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
  }
  va_end(args);
  return text;
}

bool ScanDecimal(std::string_view text, int64_t* value) {
  size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // The digit must follow the sign directly, so "-" and "+ 5" are refused.
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
  // Accumulate the magnitude, saturating where a long would overflow.
  constexpr uint64_t kMaxMagnitude = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  bool saturated = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    const uint64_t digit = static_cast<uint64_t>(text[pos] - '0');
    // Tests before multiplying, so the magnitude never passes 2^63. After 922337203685477580, a
    // digit 8 still fits and gives exactly 2^63, while 9 saturates.
    if (!saturated && magnitude > (kMaxMagnitude - digit) / 10) saturated = true;
    if (!saturated) magnitude = magnitude * 10 + digit;
  }
  // A magnitude of 2^63 fits only as a negative value, and negating it as an int64_t would
  // overflow, so both branches handle it apart.
  if (negative) {
    *value = saturated || magnitude == kMaxMagnitude
                 ? std::numeric_limits<int64_t>::min()
                 : -static_cast<int64_t>(magnitude);
  } else {
    *value = saturated || magnitude >= kMaxMagnitude ? std::numeric_limits<int64_t>::max()
                                                     : static_cast<int64_t>(magnitude);
  }
  return true;
}

// Narrowing follows the clamp: 4294967297 gives 1, but a number clamped to the largest int64_t
// gives -1.
bool ScanInt(std::string_view text, int32_t* value) {
  int64_t wide = 0;
  if (!ScanDecimal(text, &wide)) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
  return true;
}

// The phase and digit count outlast the call, so "1" then "2" is kept just as "12" is.
void ScanPrefix::Add(std::string_view part) {
  constexpr int kSignificantDigits = 21;
  constexpr size_t kTailBytes = 4;
  for (const char c : part) {
    // What follows the first bytes after the number changes nothing.
    if (phase == Phase::Tail && length >= kTailBytes) return;
    const bool digit = c >= '0' && c <= '9';
    switch (phase) {
      case Phase::Lead:
        if (IsCSpace(c)) {
          // One space is kept so that " NA" does not pass for "NA".
          if (length == 0) Push(c);
        } else if (c == '+' || c == '-') {
          Push(c);
          phase = Phase::Sign;
        } else if (digit) {
          Push(c);
          digits = 1;
          phase = Phase::Digits;
        } else {
          Push(c);
          phase = Phase::Tail;
        }
        break;
      case Phase::Sign:
        Push(c);
        if (digit) digits = 1;
        phase = digit ? Phase::Digits : Phase::Tail;
        break;
      case Phase::Digits:
        if (!digit) {
          // The character that ends the digits is kept, so "1 2" still reads as 1, not 12.
          Push(c);
          phase = Phase::Tail;
        } else if (digits == 1 && kept[length - 1] == '0') {
          kept[length - 1] = c;  // a leading zero adds nothing
        } else if (digits < kSignificantDigits) {
          Push(c);
          ++digits;
        }
        break;
      case Phase::Tail:
        if (length < kTailBytes) Push(c);
        break;
    }
  }
}

std::string PrintableText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    // As a signed char, a byte above 127 would be negative and count as a control byte; unsigned,
    // UTF-8 text passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte == 127) {
      // Byte 27 becomes "\x1b", one hex digit from each half.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}
