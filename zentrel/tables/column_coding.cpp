// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/column_coding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "zentrel/data/survey_record.h"
#include "zentrel/tables/number_ranks.h"

namespace {

// Line ends and tabs of a name or label would break the codebook's lines.
std::string OneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return line;
}

// The code that a value "CODE. LABEL" carries, or -1.
int CarriedCode(const std::string& value) {
  size_t digits = 0;
  // Counting goes on to a third digit so that "123. x" is seen as too long and refused, not read
  // as a code of two digits.
  while (digits < value.size() && digits < 3 && value[digits] >= '0' && value[digits] <= '9') {
    ++digits;
  }
  if (digits == 0 || digits > 2 || value.size() < digits + 2 || value[digits] != '.' ||
      value[digits + 1] != ' ') {
    return -1;
  }
  const int code = std::stoi(value.substr(0, digits));
  // 99 is refused because it would read as a missing answer.
  return code < NA_CODE ? code : -1;
}

// Every value's code when all carry distinct ones; empty otherwise.
std::vector<int> CarriedCodes(const std::vector<std::string>& values) {
  std::vector<int> codes;
  std::vector<bool> taken(NA_CODE, false);
  for (const std::string& value : values) {
    const int code = CarriedCode(value);
    // One value without a code, or a code used twice, gives up the carried codes of the whole
    // column.
    if (code < 0 || taken[code]) return {};
    taken[code] = true;
    codes.push_back(code);
  }
  return codes;
}

// Fills the answer lines and a code per value, then translates each row's value index through a
// table.
void CodeNominal(const TableColumn& column, int rowCount, CodedColumn* coded) {
  const std::vector<std::string>& values = column.values;
  std::vector<int> codeOf = CarriedCodes(values);
  std::vector<std::string> lines;
  if (!codeOf.empty()) {
    const int last = *std::max_element(codeOf.begin(), codeOf.end());
    const int first = *std::min_element(codeOf.begin(), codeOf.end()) == 0 ? 0 : 1;
    for (int code = first; code <= last; ++code) {
      lines.push_back(std::to_string(code) + ". (not in the table)");
    }
    // The code is written as the codebook reads it back: "01. a" would be
    // taken for the line of code 0 when it comes first.
    for (size_t i = 0; i < values.size(); ++i) {
      lines[codeOf[i] - first] =
          std::to_string(codeOf[i]) + OneLine(values[i].substr(values[i].find('.')));
    }
  } else {
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    if (column.type != ColumnType::Nominal) {
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return values[a] < values[b]; });
    }
    codeOf.assign(values.size(), 0);
    for (size_t rank = 0; rank < order.size(); ++rank) {
      // `order` lists value indexes by rank: for the values "b", "a" sorted it is 1, 0, so "a"
      // gets code 1 and "b" code 2.
      codeOf[order[rank]] = static_cast<int>(rank + 1);
      lines.push_back(std::to_string(rank + 1) + ". " + OneLine(values[order[rank]]));
    }
  }
  if (lines.empty()) lines.push_back("1. (no value given)");
  coded->answerLines = std::move(lines);
  uint8_t codeOfIndex[256];
  // Indexes that belong to no value keep NA_CODE, so their rows come out as missing.
  std::fill(std::begin(codeOfIndex), std::end(codeOfIndex), NA_CODE);
  for (size_t i = 0; i < codeOf.size(); ++i) codeOfIndex[i] = static_cast<uint8_t>(codeOf[i]);
  coded->codes.resize(rowCount);
  for (int r = 0; r < rowCount; ++r) coded->codes[r] = codeOfIndex[column.valueIndex[r]];
}

// Bins the numbers and labels each bin with the smallest and largest number that fell into it, not
// with its cuts. `maxBins` must not exceed 98, or a bin's code could collide with NA_CODE.
void CodeNumeric(const TableColumn& column, int rowCount, int maxBins, CodedColumn* coded) {
  const std::vector<double> cuts = BinCutPoints(column, rowCount, maxBins);
  const size_t binCount = cuts.size() + 1;
  // Each range starts inverted, so a bin that no number reaches still has low above high when the
  // labels are written.
  std::vector<double> low(binCount, INFINITY);
  std::vector<double> high(binCount, -INFINITY);
  const auto binOf = [&](double number) {
    // As many bins up as cuts at or below the number; a count, not a search,
    // over so few cuts.
    size_t bin = 0;
    // With cuts 5 and 10, the number 5 counts one cut and gets code 2, while 4.9 gets code 1.
    for (const double cut : cuts) bin += cut <= number ? 1 : 0;
    low[bin] = std::min(low[bin], number);
    high[bin] = std::max(high[bin], number);
    return static_cast<uint8_t>(bin + 1);
  };
  coded->codes.resize(rowCount);
  if (column.manyValues) {
    for (int r = 0; r < rowCount; ++r) {
      const double number = column.numbers[r];
      // NaN has to be caught first: it compares false with every cut and would land in the first
      // bin.
      coded->codes[r] = std::isnan(number) ? NA_CODE : binOf(number);
    }
  } else {
    // A code per value, then per row through the values' codes.
    uint8_t codeOf[256];
    std::fill(std::begin(codeOf), std::end(codeOf), NA_CODE);
    for (size_t i = 0; i < column.values.size(); ++i) {
      // A value that no row holds is skipped, so it cannot widen the range in its bin's label.
      if (column.valueCounts[i] > 0) codeOf[i] = binOf(column.valueNumbers[i]);
    }
    for (int r = 0; r < rowCount; ++r) coded->codes[r] = codeOf[column.valueIndex[r]];
  }
  coded->answerLines.clear();
  for (size_t bin = 0; bin < binCount; ++bin) {
    std::string line = std::to_string(bin + 1) + ". ";
    if (low[bin] > high[bin]) {
      line += "(no value given)";
    } else {
      line += ShortestNumberText(low[bin]);
      if (high[bin] != low[bin]) line += " to " + ShortestNumberText(high[bin]);
    }
    coded->answerLines.push_back(line);
  }
  coded->numberBins = static_cast<int>(binCount);
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The web page's C++ library has no std::to_chars of a double: the same
// text from the fewest significant digits that read back as the value, in
// the shorter of the fixed and the scientific form (fixed on a tie).
std::string ToCharsText(double value) {
  // Zero and non-finite values have no leading digit and exponent for the steps below to work on.
  if (!std::isfinite(value) || value == 0.0) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  char scientific[64];
  // The precision counts digits after the point, so 16 already means 17 significant digits, enough
  // for any double to read back.
  for (int precision = 0; precision <= 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  std::string text(scientific);
  const std::string sign = text[0] == '-' ? "-" : "";
  if (!sign.empty()) text.erase(0, 1);
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= 0) {
    // The digits 12 with exponent 3 are padded to "1200"; 125 with exponent 1 is split into
    // "12.5".
    fixed = count <= exponent + 1 ? digits + std::string(static_cast<size_t>(exponent + 1 - count), '0')
                                  : digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                                        digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    // The digit 5 with exponent -2 takes one zero after the point: "0.05".
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  const std::string mantissa = count > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
  // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05" and
  // goes scientific.
  const std::string shortest =
      fixed.size() <= mantissa.size() + std::strlen(exponentText) ? fixed : mantissa + exponentText;
  return sign + shortest;
}

}  // namespace
#endif

std::string ShortestNumberText(double value) {
#ifdef __EMSCRIPTEN__
  return ToCharsText(value);
#else
  char text[64];
  // to_chars writes no terminating zero, so the string must end at the pointer it returns.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
#endif
}

std::vector<double> BinCutPoints(const TableColumn& column, int rowCount, int maxBins) {
  // A column of few values has its cuts from the values' counts already.
  if (!column.manyValues) return BinCutPointsReference(column, rowCount, maxBins);
  const NumberRanks ranks(column.numbers);
  // Without any number there are no cuts, and CodeNumeric makes a single bin labelled as having no
  // value.
  if (ranks.Count() == 0) return {};
  std::vector<int64_t> places;
  // Ten numbers in four bins give the places 2, 5 and 7, counted from 0 in sorted order.
  for (int k = 1; k < maxBins; ++k) places.push_back(k * ranks.Count() / maxBins);
  std::vector<double> cuts = ranks.At(places);
  const double smallest = ranks.Smallest();
  // unique drops only neighbouring repeats, so the cuts must be in ascending order here.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  // No number lies below a cut at the smallest one, so keeping it would leave the first bin empty.
  cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [&](double cut) { return cut <= smallest; }),
             cuts.end());
  return cuts;
}

bool CodeColumn(const TableColumn& column, int rowCount, int maxBins, CodedColumn* coded,
                std::string* problem) {
  coded->name = OneLine(column.name);
  if (column.Unusable()) {
    *problem = "column " + QuotedText(column.name) + " has more than " +
               std::to_string(MAX_COLUMN_VALUES) +
               " different values: more than the codes 1 to 98, and not numbers to bin";
    // On failure only the name has been set in `coded`.
    return false;
  }
  if (column.IsNumeric()) {
    CodeNumeric(column, rowCount, maxBins, coded);
  } else {
    // CodeNominal does not write numberBins; the 0 comes from the default of a fresh CodedColumn.
    CodeNominal(column, rowCount, coded);
  }
  return true;
}
