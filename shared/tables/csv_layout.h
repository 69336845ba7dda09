// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <string_view>

// How a CSV table writes its fields: the separator between them, and
// whether its numbers take a decimal comma ("5,1"), as tables separated by
// semicolons or tabs do where the comma is the decimal mark.
struct CsvLayout {
  char separator = ',';
  bool decimalComma = false;

  bool operator==(const CsvLayout&) const = default;
};

// The layout of a table from its first lines (as many as `head` holds, up
// to the first 20): the one of comma, semicolon and tab that stands outside
// quotes as often, and at least once, on every line, the most often of
// those that do (comma, then semicolon, on a tie); comma when none does.
// `separator`, when not 0, is taken instead of the one found. A separator
// other than comma takes a decimal comma when a field of those lines is a
// number written with one.
CsvLayout DetectCsvLayout(std::string_view head, char separator = 0);

// The first bytes of the file that DetectCsvLayout reads; empty when it
// cannot be read.
std::string CsvHead(const std::string& path);

// "5,1" and "-12,25" written with a decimal point; any other text as it is.
std::string WithDecimalPoint(const std::string& field);
