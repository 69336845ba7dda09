// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A table read from an ARFF or CSV file, column by column. A column keeps
// each row's value compactly: while it has at most MAX_COLUMN_VALUES
// distinct texts, one byte per row naming its text; beyond that only
// numbers, one double per row, and a column of more texts that are not all
// numbers keeps nothing (no workbench can use it).

// The most distinct values a column's texts are kept for: the survey's
// codes 1 to 98, code 99 being a missing answer.
inline constexpr int MAX_COLUMN_VALUES = 98;
// valueIndex of a missing value.
inline constexpr uint8_t MISSING_VALUE = 255;

enum class ColumnType {
  // A CSV column: numbers when every value present is one, texts otherwise.
  Any,
  // ARFF numeric, real or integer: every value present must be a number.
  Numeric,
  // ARFF {...}: every value present must be one of `values`, declared.
  Nominal,
  // ARFF string or date: texts.
  Text,
};

struct TableColumn {
  std::string name;
  ColumnType type = ColumnType::Any;
  // The distinct texts, in declared order (Nominal) or as first met.
  std::vector<std::string> values;
  // How many rows hold each of `values`.
  std::vector<int> valueCounts;
  // Per row, the index into `values` or MISSING_VALUE; empty once manyValues.
  std::vector<uint8_t> valueIndex;
  // Every value present reads as a finite number.
  bool allNumbers = true;
  // More distinct texts than MAX_COLUMN_VALUES were met.
  bool manyValues = false;
  // Per row once manyValues (and allNumbers): the number, NaN when missing.
  std::vector<double> numbers;
  // The number each of `values` reads as (while allNumbers).
  std::vector<double> valueNumbers;
  // Where `values` are looked up while they are kept: open addressing over
  // 256 slots, each 0 (free) or a value's index + 1, and the hash of each
  // value; at most MAX_COLUMN_VALUES are ever in it.
  std::vector<uint8_t> lookupSlots;
  std::vector<uint32_t> valueHashes;

  // The index into `values` of `text`, or -1.
  int FindValue(std::string_view text) const;
  // Adds `text` to `values`, returning its index; only below MAX_COLUMN_VALUES.
  uint8_t AddValue(std::string_view text);

  // Its values are numbers: declared numeric, or a CSV column whose values
  // present all read as numbers (one at least).
  bool IsNumeric() const;
  // Neither numbers nor at most MAX_COLUMN_VALUES texts: nothing was kept.
  bool Unusable() const { return manyValues && !IsNumeric(); }
  // Row r's number (NaN when missing); only for a numeric column.
  double NumberAt(int row) const;
  // Row r's index into `values`; only while !manyValues.
  uint8_t IndexAt(int row) const { return valueIndex[row]; }
};

struct Table {
  std::vector<TableColumn> columns;
  int rowCount = 0;
  // The file held more rows than the reader was asked for; the first were read.
  bool truncated = false;

  // The column of that name (the first of several), or -1.
  int ColumnNamed(const std::string& name) const;
};

// A text as a finite number, by the C library's rules in the "C" locale: a
// sign, digits, a decimal point, an exponent; nothing else around it.
bool ReadNumber(const std::string& text, double* value);

// Adds one value to the column, for the row after its last; `missing` for a
// value not given. False with the reason in *problem when a declared type
// refuses it.
bool AddColumnValue(TableColumn& column, const std::string& text, bool missing,
                    std::string* problem);
