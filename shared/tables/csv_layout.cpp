// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/csv_layout.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "shared/text_file.h"

namespace {

constexpr size_t kHeadBytes = 65536;
constexpr size_t kHeadLines = 20;
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

// The head's lines, line ends inside quotes kept in their line; a last line
// the head cuts off is left out unless it is the only one.
std::vector<std::string_view> HeadLines(std::string_view head, bool whole) {
  // The views point into `head` and copy nothing, so they last only as long as its bytes do.
  std::vector<std::string_view> lines;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < head.size() && lines.size() < kHeadLines; ++i) {
    // A doubled quote inside a quoted field flips this twice and leaves it as it was, so "" needs
    // no case of its own.
    if (head[i] == '"') quoted = !quoted;
    if (quoted || (head[i] != '\n' && head[i] != '\r')) continue;
    // Empty lines are dropped, and so is the gap between the \r and \n of one line end. Kept, they
    // would count as lines with no separator and rule out every candidate.
    if (i > start) lines.push_back(head.substr(start, i - start));
    start = i + 1;
  }
  if (start < head.size() && lines.size() < kHeadLines && (whole || lines.empty())) {
    lines.push_back(head.substr(start));
  }
  return lines;
}

// The line's fields split at `separator` outside quotes, trimmed of spaces.
std::vector<std::string_view> Fields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  bool quoted = false;
  size_t start = 0;
  // One step past the end closes the last field, so n separators give n + 1 fields and an empty
  // line gives one.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i < line.size() && (quoted || line[i] != separator)) continue;
    std::string_view field = line.substr(start, i - start);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    fields.push_back(field);
    start = i + 1;
  }
  return fields;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasDecimalComma(std::string_view field) {
  size_t i = field.size() > 0 && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  const size_t digitsFrom = i;
  while (i < field.size() && IsDigit(field[i])) ++i;
  // Needs a digit before the comma and, below, one after it with nothing following: "-12,25"
  // passes, while ",5", "12," and "1,2,3" do not.
  if (i == digitsFrom || i >= field.size() || field[i] != ',') return false;
  const size_t fractionFrom = ++i;
  while (i < field.size() && IsDigit(field[i])) ++i;
  return i == field.size() && i > fractionFrom;
}

}  // namespace

CsvLayout DetectCsvLayout(std::string_view head, char separator) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const std::vector<std::string_view> lines = HeadLines(head, head.size() < kHeadBytes);
  CsvLayout layout;
  if (separator != 0) {
    layout.separator = separator;
  } else {
    size_t best = 0;
    for (const char candidate : kSeparators) {
      size_t shared = 0;
      for (size_t l = 0; l < lines.size(); ++l) {
        const size_t count = Fields(lines[l], candidate).size() - 1;
        if (l == 0) shared = count;
        // Once 0, it stays 0 for this candidate: with ';', "a;b" sets 1, "1;2;3" counts 2 and
        // clears it, and a later count either equals 0 or clears it again.
        if (count != shared) shared = 0;
      }
      // Strictly more, so on a tie the earlier entry of kSeparators stays.
      if (shared > best) {
        best = shared;
        layout.separator = candidate;
      }
    }
  }
  if (layout.separator == ',') return layout;
  // Starts at 1 because the first line is taken as the header, whose "1,5" may be a name.
  for (size_t l = 1; l < lines.size() && !layout.decimalComma; ++l) {
    for (const std::string_view field : Fields(lines[l], layout.separator)) {
      if (HasDecimalComma(field)) layout.decimalComma = true;
    }
  }
  return layout;
}

std::string CsvHead(const std::string& path) {
  // Opened as every table is: never a pipe or a device that would hold
  // the import up.
  const int fd = OpenRegularFile(path);
  if (fd < 0) return "";
  std::string head(kHeadBytes, '\0');
  size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t got = read(fd, head.data() + filled, head.size() - filled);
    // A read may return fewer bytes than asked or be interrupted by a signal; only end of file or
    // another error ends the loop, keeping what came before.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  close(fd);
  head.resize(filled);
  return head;
}

std::string WithDecimalPoint(const std::string& field) {
  if (!HasDecimalComma(field)) return field;
  std::string number = field;
  // HasDecimalComma let through exactly one comma, so find cannot miss.
  number[number.find(',')] = '.';
  return number;
}
