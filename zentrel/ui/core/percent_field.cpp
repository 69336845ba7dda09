// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/percent_field.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParsePercentField(std::string_view text, uint8_t* percent) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Without this check a text of blanks alone would skip the loop and pass as 0.
  if (text.empty()) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    // Leading zeros add nothing: "007" runs 0, 0, 7, while "101" runs 1, 10, 101 and is refused.
    value = value * 10 + (c - '0');
    // Stops before a long run of digits could overflow.
    if (value > 100) return false;
  }
  *percent = static_cast<uint8_t>(value);
  return true;
}
