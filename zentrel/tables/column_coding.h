// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/tables/table.h"

// A table column turned into one question of a survey: its answer lines as
// the codebook holds them and every row's code.
struct CodedColumn {
  std::string name;
  // The answer lines "CODE. LABEL" in code order, from code 0 or 1, with no
  // gap (a code no value has gets a line of its own), at least one.
  std::vector<std::string> answerLines;
  // Per row: the code, or NA_CODE for a missing value.
  std::vector<uint8_t> codes;
  // For a column of numbers, its number of bins (codes 1 to it); 0 for any
  // other column.
  int numberBins = 0;
};

// Codes a column: a numeric one in at most `maxBins` bins of about equal
// size, labelled with their ranges; any other in the order of its declared
// values (ARFF) or of its values sorted, from 1. Values that already carry
// their codes ("3. Skilled trade", distinct codes 0 to 98, every value so)
// keep them, their lines the values with the codes written without leading
// zeros ("01. a" becomes "1. a"). False, with the reason,
// for a column of more values than codes.
bool CodeColumn(const TableColumn& column, int rowCount, int maxBins, CodedColumn* coded,
                std::string* problem);

// The cut points of a numeric column's bins of about equal size over the
// values present: the value at each k * count / maxBins of them sorted (k
// from 1), those equal to the one before or to the smallest left out. A
// value goes into the bin numbered by how many cuts are at or below it, so
// equal values always share a bin.
std::vector<double> BinCutPoints(const TableColumn& column, int rowCount, int maxBins);
// The same as first written, each selection over a copy of every number.
std::vector<double> BinCutPointsReference(const TableColumn& column, int rowCount, int maxBins);

// A number in its shortest form that reads back the same ("4.9", "12", "1e-07").
std::string ShortestNumberText(double value);
