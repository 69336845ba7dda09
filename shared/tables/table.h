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

// What a table read keeps in memory, against what it may keep: twice the
// file's size (or the bytes read, when it has grown), and a fixed allowance
// for the columns of a wide header and the first values of each. Every
// value costs the table something, even an empty field, so that this, and
// not the bytes inside fields alone, bounds the memory of a hostile table;
// the rest of an import stays within the 16 MB above the allowance.
struct TableMemory {
  static constexpr size_t ALLOWANCE = size_t{48} << 20;
  // ALLOWANCE, but for tests that show the bound on small files.
  size_t allowance = ALLOWANCE;
  // Bytes of the file read so far; the reader keeps it up to date.
  uint64_t fileBytes = 0;
  // Bytes held, counted as the allocations are made.
  size_t used = 0;
  // The file's size when it was opened, 0 when not known: what the rows
  // still to come are guessed from.
  uint64_t fileSize = 0;
  // The rows the table is likely to have: what a column's values per row
  // are given room for at once, so that they seldom move and hold little
  // more than they need.
  size_t rowsExpected = 0;

  // Sets rowsExpected from the rows read so far, the data beginning at byte
  // `dataStart` of the file; never more than `maxRows`.
  void ExpectRows(uint64_t rowsRead, uint64_t dataStart, int maxRows);

  // Counts `bytes` more as held; false, counting nothing, when they would
  // pass the bound.
  bool Take(size_t bytes);
  // The bytes that may still be taken.
  size_t Left() const;

  // The bytes an allocation of `bytes` takes from the heap: the allocator's
  // own word and its rounding to 16 bytes.
  static size_t Held(size_t bytes) { return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16; }
  // Room in `items` for one more, growing by half (not doubling) so that
  // what the vector holds beyond its items stays small; the old block is
  // counted until the new one has taken its items. False when refused.
  template <typename T>
  bool MakeRoom(std::vector<T>& items) {
    if (items.size() < items.capacity()) return true;
    const size_t old = items.capacity();
    const size_t grown = old + (old / 2 > 0 ? old / 2 : 1);
    if (!Take(Held(grown * sizeof(T)))) return false;
    items.reserve(grown);
    Give(Held(old * sizeof(T)));
    return true;
  }
  // Counts `bytes` as no longer held.
  void Give(size_t bytes) { used -= bytes < used ? bytes : used; }
};

// The problem a reader names when TableMemory refuses more.
inline constexpr const char* TABLE_TOO_LARGE_PROBLEM =
    "the table would take more memory than twice the file's size and 48 MB";

// The longest text of a file that a message quotes whole; a longer one is
// cut short, so that no message line grows with the input.
inline constexpr size_t MAX_QUOTED_TEXT = 80;
// `text` in double quotes, its line ends as "\n" and "\r": whole up to
// MAX_QUOTED_TEXT bytes, otherwise its first bytes (no UTF-8 sequence
// split) and "..." within that many.
std::string QuotedText(std::string_view text);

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
  // value; at most MAX_COLUMN_VALUES are ever in it. The slots are made once
  // a column has more than a few values, so that a wide table of few values
  // per column does not pay for them.
  std::vector<uint8_t> lookupSlots;
  std::vector<uint32_t> valueHashes;

  // The index into `values` of `text`, or -1.
  int FindValue(std::string_view text) const;
  // Adds `text` to `values`, returning its index; only below MAX_COLUMN_VALUES.
  // Returns -1, adding nothing, when `memory` refuses its room.
  int AddValue(std::string_view text, TableMemory& memory);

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
  TableMemory memory;

  // The column of that name (the first of several), or -1.
  int ColumnNamed(const std::string& name) const;
};

// A text as a finite number, by the C library's rules in the "C" locale: a
// sign, digits, a decimal point, an exponent; nothing else around it.
bool ReadNumber(std::string_view text, double* value);
// The same through the C++ library's reader alone, as first written: the
// yardstick of ReadNumber's own reading of plain decimals.
bool ReadNumberReference(std::string_view text, double* value);

// Adds a column to the table, `memory` counting it; false when it refuses.
bool AddTableColumn(Table* table, TableColumn&& column);

// Adds one value to the column, for the row after its last; `missing` for a
// value not given. False with the reason in *problem when a declared type
// refuses it or `memory` refuses its room.
bool AddColumnValue(TableColumn& column, std::string_view text, bool missing,
                    TableMemory& memory, std::string* problem);
