#include "shared/tables/table.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double kMissingNumber = std::numeric_limits<double>::quiet_NaN();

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
  std::vector<uint8_t>().swap(column.valueIndex);
  std::unordered_map<std::string, uint8_t>().swap(column.lookup);
}

void DropNumbers(TableColumn& column) {
  column.allNumbers = false;
  std::vector<double>().swap(column.numbers);
}

}  // namespace

bool TableColumn::IsNumeric() const {
  if (type == ColumnType::Numeric) return true;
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

bool ReadNumber(const std::string& text, double* value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  if (begin == end || (*begin != '-' && *begin != '.' && (*begin < '0' || *begin > '9'))) {
    return false;  // no "inf", "nan" or hexadecimal
  }
  const auto [stop, error] = std::from_chars(begin, end, *value, std::chars_format::general);
  return error == std::errc() && stop == end && std::isfinite(*value);
}

bool AddColumnValue(TableColumn& column, const std::string& text, bool missing,
                    std::string* problem) {
  if (missing) {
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
    DropNumbers(column);
    return true;
  }
  if (const auto known = column.lookup.find(text); known != column.lookup.end()) {
    column.valueIndex.push_back(known->second);
    ++column.valueCounts[known->second];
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
  if (!isNumber) column.allNumbers = false;
  if (column.values.size() >= static_cast<size_t>(MAX_COLUMN_VALUES)) {
    KeepNumbersOnly(column);
    if (column.allNumbers) column.numbers.push_back(number);
    return true;
  }
  const auto index = static_cast<uint8_t>(column.values.size());
  column.values.push_back(text);
  column.valueCounts.push_back(1);
  column.valueNumbers.push_back(isNumber ? number : kMissingNumber);
  column.lookup.emplace(text, index);
  column.valueIndex.push_back(index);
  return true;
}
