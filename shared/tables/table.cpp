// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr double kMissingNumber = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t kLookupSlots = 256;
// Up to this many values a column is searched value by value.
constexpr size_t kValuesWithoutSlots = 8;

// FNV-1a: short texts, few of them, and no input an attacker gains by.
uint32_t HashOf(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

size_t Held(size_t bytes) { return TableMemory::Held(bytes); }

// What a text takes beyond its string, which holds up to 15 bytes itself.
size_t HeldText(size_t length) { return length > 15 ? Held(length + 1) : 0; }

// Room for `count` items of one per row, and for as many as the rows
// expected at once when that is more; the old block is counted until the
// new one has taken its items.
template <typename T>
bool ReserveRows(std::vector<T>& items, size_t count, TableMemory& memory) {
  if (count <= items.capacity()) return true;
  const size_t old = items.capacity();
  size_t grown = std::max(count, memory.rowsExpected + memory.rowsExpected / 16 + 16);
  // A guess takes no more than half of what is left, so that a guess too
  // high for one column leaves the others room for what they need.
  grown = std::min(grown, std::max(count, memory.Left() / 2 / sizeof(T)));
  if (!memory.Take(Held(grown * sizeof(T)))) {
    if (grown == count || !memory.Take(Held(count * sizeof(T)))) return false;
    grown = count;
  }
  items.reserve(grown);
  memory.Give(Held(old * sizeof(T)));
  return true;
}

// As TableMemory::MakeRoom, for a vector of one item per row: room for the
// rows expected, or a quarter more.
template <typename T>
bool MakeRowRoom(std::vector<T>& items, TableMemory& memory) {
  if (items.size() < items.capacity()) return true;
  return ReserveRows(items, items.size() + std::max<size_t>(1, items.size() / 4), memory);
}

template <typename T>
void Release(std::vector<T>& items, TableMemory& memory) {
  memory.Give(Held(items.capacity() * sizeof(T)));
  std::vector<T>().swap(items);
}

// The column has met more texts than it keeps: keep numbers from now on, or
// nothing when they are not all numbers.
bool KeepNumbersOnly(TableColumn& column, TableMemory& memory) {
  if (column.allNumbers) {
    const size_t count = column.valueIndex.size();
    if (!ReserveRows(column.numbers, count + std::max<size_t>(1, count / 4), memory)) {
      return false;
    }
    for (const uint8_t index : column.valueIndex) {
      column.numbers.push_back(index == MISSING_VALUE ? kMissingNumber
                                                      : column.valueNumbers[index]);
    }
  }
  column.manyValues = true;
  Release(column.valueIndex, memory);
  Release(column.lookupSlots, memory);
  return true;
}

void DropNumbers(TableColumn& column, TableMemory& memory) {
  column.allNumbers = false;
  Release(column.numbers, memory);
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

size_t TableMemory::Left() const {
  // The file's size as it was opened, or as far as it has grown since.
  const uint64_t limit = 2 * std::max(fileBytes, fileSize) + allowance;
  return used < limit ? static_cast<size_t>(limit - used) : 0;
}

bool TableMemory::Take(size_t bytes) {
  if (bytes > Left()) return false;
  used += bytes;
  return true;
}

void TableMemory::ExpectRows(uint64_t rowsRead, uint64_t dataStart, int maxRows) {
  // A guess from the first few rows would be little more than noise.
  if (rowsRead < 1000 || fileSize <= dataStart || fileBytes <= dataStart) {
    rowsExpected = 0;
    return;
  }
  const double expected = static_cast<double>(rowsRead) * static_cast<double>(fileSize - dataStart) /
                              static_cast<double>(fileBytes - dataStart) + 1;
  rowsExpected = static_cast<size_t>(std::min(expected, static_cast<double>(maxRows)));
}

std::string QuotedText(std::string_view text) {
  // Line ends shown as escapes: a message is one line.
  std::string shown;
  for (const char c : text) {
    if (shown.size() > MAX_QUOTED_TEXT) break;
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      shown += c;
    }
  }
  if (shown.size() <= MAX_QUOTED_TEXT) return "\"" + shown + "\"";
  size_t kept = MAX_QUOTED_TEXT - 3;
  // Not inside a UTF-8 sequence: back to the byte that begins one.
  while (kept > 0 && (static_cast<unsigned char>(shown[kept]) & 0xC0) == 0x80) --kept;
  shown.resize(kept);
  return "\"" + shown + "...\"";
}

int TableColumn::FindValue(std::string_view text) const {
  if (lookupSlots.empty()) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (SameText(values[i], text)) return static_cast<int>(i);
    }
    return -1;
  }
  const uint32_t hash = HashOf(text);
  for (uint32_t slot = hash % kLookupSlots;; slot = (slot + 1) % kLookupSlots) {
    const int entry = lookupSlots[slot];
    if (entry == 0) return -1;
    if (valueHashes[entry - 1] == hash && SameText(values[entry - 1], text)) return entry - 1;
  }
}

int TableColumn::AddValue(std::string_view text, TableMemory& memory) {
  if (!memory.MakeRoom(values) || !memory.MakeRoom(valueHashes) ||
      !memory.Take(HeldText(text.size()))) {
    return -1;
  }
  const auto index = static_cast<uint8_t>(values.size());
  values.emplace_back(text);
  valueHashes.push_back(HashOf(text));
  if (lookupSlots.empty() && values.size() > kValuesWithoutSlots) {
    if (!memory.Take(Held(kLookupSlots))) return -1;
    lookupSlots.assign(kLookupSlots, 0);
    for (size_t i = 0; i + 1 < values.size(); ++i) {
      uint32_t slot = valueHashes[i] % kLookupSlots;
      while (lookupSlots[slot] != 0) slot = (slot + 1) % kLookupSlots;
      lookupSlots[slot] = static_cast<uint8_t>(i + 1);
    }
  }
  if (!lookupSlots.empty()) {
    uint32_t slot = valueHashes[index] % kLookupSlots;
    while (lookupSlots[slot] != 0) slot = (slot + 1) % kLookupSlots;
    lookupSlots[slot] = static_cast<uint8_t>(index + 1);
  }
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

namespace {

// The signs and the texts that are no number, as strtod reads them: one
// sign at most; no "inf", "nan" or hexadecimal. What is left of `text` is
// in [*begin, end).
bool MayBeNumber(std::string_view text, const char** begin) {
  *begin = text.data();
  const char* end = text.data() + text.size();
  bool hadPlus = false;
  if (*begin != end && **begin == '+') {
    ++*begin;
    hadPlus = true;
  }
  return *begin != end && (**begin == '.' || (**begin >= '0' && **begin <= '9') ||
                           (**begin == '-' && !hadPlus));
}

// A decimal of the plain form "-12.345" (a sign, digits, a point and
// digits) with at most 15 digits in all: the integer of its digits and the
// power of ten it is divided by are both exact in a double, and the one
// rounding of their quotient is the rounding of the text itself. False,
// reading nothing, for any other form.
bool ReadPlainDecimal(const char* begin, const char* end, double* value) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr int kMostDigits = 15;
  const bool negative = begin != end && *begin == '-';
  if (negative) ++begin;
  uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point; -1 while there is no point
  for (const char* at = begin; at != end; ++at) {
    if (*at >= '0' && *at <= '9') {
      if (++count > kMostDigits) return false;
      digits = digits * 10 + static_cast<uint64_t>(*at - '0');
      if (decimals >= 0) ++decimals;
    } else if (*at == '.' && decimals < 0 && at != begin) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || decimals == 0) return false;
  const double magnitude = static_cast<double>(digits) / kTens[decimals < 0 ? 0 : decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ReadNumber(std::string_view text, double* value) {
  const char* begin = nullptr;
  if (!MayBeNumber(text, &begin)) return false;
  const char* end = text.data() + text.size();
  if (ReadPlainDecimal(begin, end, value)) return true;
  return ReadDecimal(begin, end, value) && std::isfinite(*value);
}

bool ReadNumberReference(std::string_view text, double* value) {
  const char* begin = nullptr;
  return MayBeNumber(text, &begin) && ReadDecimal(begin, text.data() + text.size(), value) &&
         std::isfinite(*value);
}

bool AddTableColumn(Table* table, TableColumn&& column) {
  if (!table->memory.MakeRoom(table->columns) ||
      !table->memory.Take(HeldText(column.name.size()))) {
    return false;
  }
  table->columns.push_back(std::move(column));
  return true;
}

bool AddColumnValue(TableColumn& column, std::string_view text, bool missing,
                    TableMemory& memory, std::string* problem) {
  const auto tooLarge = [&] {
    *problem = TABLE_TOO_LARGE_PROBLEM;
    return false;
  };
  const auto notANumber = [&] {
    *problem = QuotedText(text) + " of numeric attribute " + QuotedText(column.name) +
               " is not a number";
    return false;
  };
  if (missing) {
    if (!column.manyValues) {
      if (!MakeRowRoom(column.valueIndex, memory)) return tooLarge();
      column.valueIndex.push_back(MISSING_VALUE);
    } else if (column.allNumbers) {
      if (!MakeRowRoom(column.numbers, memory)) return tooLarge();
      column.numbers.push_back(kMissingNumber);
    }
    return true;
  }
  if (column.manyValues) {
    if (!column.allNumbers) return true;
    double number = 0;
    if (ReadNumber(text, &number)) {
      if (!MakeRowRoom(column.numbers, memory)) return tooLarge();
      column.numbers.push_back(number);
      return true;
    }
    if (column.type == ColumnType::Numeric) return notANumber();
    DropNumbers(column, memory);
    return true;
  }
  if (!MakeRowRoom(column.valueIndex, memory)) return tooLarge();
  if (const int known = column.FindValue(text); known >= 0) {
    column.valueIndex.push_back(static_cast<uint8_t>(known));
    ++column.valueCounts[known];
    return true;
  }
  if (column.type == ColumnType::Nominal) {
    *problem = QuotedText(text) + " is not one of the values of attribute " +
               QuotedText(column.name);
    return false;
  }
  double number = 0;
  const bool isNumber = ReadNumber(text, &number);
  if (!isNumber && column.type == ColumnType::Numeric) return notANumber();
  if (!isNumber) column.allNumbers = false;
  if (column.values.size() >= static_cast<size_t>(MAX_COLUMN_VALUES)) {
    if (!KeepNumbersOnly(column, memory)) return tooLarge();
    if (column.allNumbers) {
      if (!MakeRowRoom(column.numbers, memory)) return tooLarge();
      column.numbers.push_back(number);
    }
    return true;
  }
  if (!memory.MakeRoom(column.valueCounts) || !memory.MakeRoom(column.valueNumbers)) {
    return tooLarge();
  }
  const int index = column.AddValue(text, memory);
  if (index < 0) return tooLarge();
  column.valueCounts.push_back(1);
  column.valueNumbers.push_back(isNumber ? number : kMissingNumber);
  column.valueIndex.push_back(static_cast<uint8_t>(index));
  return true;
}
