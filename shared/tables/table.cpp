// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/table.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Takes values in row by row and keeps each column in the smallest form that still fits.
// AddColumnValue looks a text up among the distinct ones and stores an index byte for the row; at
// one distinct text too many, KeepNumbersOnly turns those bytes into doubles, or drops them, and
// later values are appended as numbers only. A row is found by its position alone, so each row
// must add exactly one value to a column, in order.
constexpr double kMissingNumber = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kLookupSlots = 256;

// FNV-1a: short texts, few of them, and no input an attacker gains by.
uint32_t HashOf(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The column has met more texts than it keeps: keep numbers from now on, or
// nothing when they are not all numbers.
void KeepNumbersOnly(TableColumn& column) {
  column.manyValues = true;
  if (column.allNumbers) {
    column.numbers.reserve(column.valueIndex.capacity());
    for (const uint8_t index : column.valueIndex) {
      column.numbers.push_back(index == MISSING_VALUE ? kMissingNumber
                                                      : column.valueNumbers[index]);
    }
  }
  // Swapping with an empty vector gives the memory back, which clear() need not do. It comes after
  // the loop above, which still reads the indexes.
  std::vector<uint8_t>().swap(column.valueIndex);
  std::vector<uint8_t>().swap(column.lookupSlots);
}

void DropNumbers(TableColumn& column) {
  column.allNumbers = false;
  std::vector<double>().swap(column.numbers);
}

// Equal texts; a loop rather than a call, for values of a few bytes.
bool SameText(const std::string& value, std::string_view text) {
  if (value.size() != text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (value[i] != text[i]) return false;
  }
  return true;
}

}  // namespace

int TableColumn::FindValue(std::string_view text) const {
  if (lookupSlots.empty()) return -1;
  const uint32_t hash = HashOf(text);
  // Linear probing, going from slot 255 on to slot 0. It ends because at most 98 of the 256 slots
  // are taken, so a free one is always met.
  for (uint32_t slot = hash % kLookupSlots;; slot = (slot + 1) % kLookupSlots) {
    const int entry = lookupSlots[slot];
    if (entry == 0) return -1;
    // Comparing hashes first spares most text comparisons; the texts still decide, since two of
    // them can share a hash.
    if (valueHashes[entry - 1] == hash && SameText(values[entry - 1], text)) return entry - 1;
  }
}

uint8_t TableColumn::AddValue(std::string_view text) {
  if (lookupSlots.empty()) lookupSlots.assign(kLookupSlots, 0);
  const uint32_t hash = HashOf(text);
  const auto index = static_cast<uint8_t>(values.size());
  values.emplace_back(text);
  valueHashes.push_back(hash);
  uint32_t slot = hash % kLookupSlots;
  while (lookupSlots[slot] != 0) slot = (slot + 1) % kLookupSlots;
  // Stored plus one, because 0 marks a free slot: index 0 is kept as 1 and index 97 as 98.
  lookupSlots[slot] = static_cast<uint8_t>(index + 1);
  return index;
}

bool TableColumn::IsNumeric() const {
  if (type == ColumnType::Numeric) return true;
  // A column with only missing values still has allNumbers set, so at least one value must have
  // been met. A Text column is never numeric, even if all its texts read as numbers.
  return type == ColumnType::Any && allNumbers && (manyValues || !values.empty());
}

double TableColumn::NumberAt(int row) const {
  if (manyValues) return numbers[row];
  const uint8_t index = valueIndex[row];
  return index == MISSING_VALUE ? kMissingNumber : valueNumbers[index];
}

int Table::ColumnNamed(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

#ifdef __EMSCRIPTEN__
// The C++ library of the WebAssembly build has no from_chars of floating
// point numbers. Its C library's strtod knows only the "C" locale and reads
// what from_chars reads once hexadecimal is ruled out.
bool ReadDecimal(const char* begin, const char* end, double* value) {
  // strtod needs a terminating zero, which a begin and end pair does not promise, hence the copy.
  const std::string digits(begin, end);
  if (digits.find_first_of("xX") != std::string::npos) return false;
  errno = 0;
  char* stop = nullptr;
  const double number = std::strtod(digits.c_str(), &stop);
  if (errno == ERANGE || stop != digits.c_str() + digits.size()) return false;
  *value = number;
  return true;
}
#else
bool ReadDecimal(const char* begin, const char* end, double* value) {
  const auto [stop, error] = std::from_chars(begin, end, *value, std::chars_format::general);
  // Stopping short of the end means other text follows, as in "12a", and refuses the whole value.
  return error == std::errc() && stop == end;
}
#endif

}  // namespace

bool ReadNumber(const std::string& text, double* value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts a minus sign but no plus, so "+5" is read from its "5".
  if (begin != end && *begin == '+') ++begin;
  if (begin == end || (*begin != '-' && *begin != '.' && (*begin < '0' || *begin > '9'))) {
    return false;  // no "inf", "nan" or hexadecimal
  }
  // "-inf" passes the first-character test above, so the result is checked as well.
  return ReadDecimal(begin, end, value) && std::isfinite(*value);
}

// When it returns false the column is unchanged: each refusal comes before anything is stored.
bool AddColumnValue(TableColumn& column, const std::string& text, bool missing,
                    std::string* problem) {
  if (missing) {
    // A missing value still takes a place in whichever per-row vector is in use; otherwise later
    // rows would shift up by one.
    if (!column.manyValues) {
      column.valueIndex.push_back(MISSING_VALUE);
    } else if (column.allNumbers) {
      column.numbers.push_back(kMissingNumber);
    }
    return true;
  }
  if (column.manyValues) {
    if (!column.allNumbers) return true;
    double number = 0;
    if (ReadNumber(text, &number)) {
      column.numbers.push_back(number);
      return true;
    }
    if (column.type == ColumnType::Numeric) {
      *problem = "\"" + text + "\" of numeric attribute \"" + column.name + "\" is not a number";
      return false;
    }
    // One text that is no number ends the column's use: the numbers go, and later values are
    // accepted but not stored.
    DropNumbers(column);
    return true;
  }
  // Looked up before it is parsed, so a repeated text is not read as a number again. Values are
  // distinct as texts: "1" and "1.0" take two places.
  if (const int known = column.FindValue(text); known >= 0) {
    column.valueIndex.push_back(static_cast<uint8_t>(known));
    ++column.valueCounts[known];
    return true;
  }
  if (column.type == ColumnType::Nominal) {
    *problem = "\"" + text + "\" is not one of the values of attribute \"" + column.name + "\"";
    return false;
  }
  double number = 0;
  const bool isNumber = ReadNumber(text, &number);
  if (!isNumber && column.type == ColumnType::Numeric) {
    *problem = "\"" + text + "\" of numeric attribute \"" + column.name + "\" is not a number";
    return false;
  }
  // Must be settled before KeepNumbersOnly, which reads it to choose between converting the rows
  // and dropping them.
  if (!isNumber) column.allNumbers = false;
  // With 98 texts kept, the 99th arrives here. The earlier rows are converted first, then this
  // row's number goes after them.
  if (column.values.size() >= static_cast<size_t>(MAX_COLUMN_VALUES)) {
    KeepNumbersOnly(column);
    if (column.allNumbers) column.numbers.push_back(number);
    return true;
  }
  // The texts, counts and numbers grow together, so one index serves all three.
  const uint8_t index = column.AddValue(text);
  column.valueCounts.push_back(1);
  column.valueNumbers.push_back(isNumber ? number : kMissingNumber);
  column.valueIndex.push_back(index);
  return true;
}
