// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/number_bins.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "shared/text_file.h"
#include "zentrel/data/survey_pair_marker.h"

namespace {

constexpr std::string_view kFirstLineStart = "number bins of survey pair ";
// A note of all 14 questions takes well under 300 bytes; anything beyond
// this is no note of an import and is not read on.
constexpr size_t kMostNoteBytes = 4096;
// The codes a question's bins can take: 1 to 98, as NA_CODE is 99.
constexpr int kMostBins = NA_CODE - 1;

// The file's first kMostNoteBytes + 1 bytes at most, or nothing when there is none.
std::optional<std::string> ReadNoteBytes(const std::string& path, bool* unreadable) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    // Something in the note's place that is no file is a note that cannot be read.
    *unreadable = errno != ENOENT;
    return std::nullopt;
  }
  std::string bytes(kMostNoteBytes + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) {
      *unreadable = n < 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (*unreadable) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

// The lines of `bytes`, without "\r\n" or "\n"; a last line without a line
// end counts as well.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// A whole number from 1 to `most` in plain digits, no sign, no leading zero.
int SmallNumber(std::string_view text, int most) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return 0;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number <= most ? number : 0;
}

// Whether question k's answers are the codes 1 to `bins` and no more.
bool HoldsBins(const AnswerLists& answerLists, int k, int bins) {
  const std::vector<std::string>& answers = answerLists[k];
  return answers.size() == static_cast<size_t>(bins) + 1 && answers[0] == ZERO_NOT_USED;
}

std::string Problem(int line, const std::string& what) {
  std::string where = std::string("data/") + NUMBER_BINS_FILE;
  if (line > 0) where += ":" + std::to_string(line);
  return where + ": " + what + "; the codebook's labels tell which questions hold numbers";
}

}  // namespace

std::string NumberBinsText(const std::string& pairId, const NumberBinCounts& counts) {
  std::string text = std::string(kFirstLineStart) + pairId + "\r\n";
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    if (counts[k] > 0) text += "Q" + std::to_string(k + 1) + " " + std::to_string(counts[k]) + "\r\n";
  }
  return text;
}

NumberBinsReading ReadNumberBins(const std::string& dataFolder, const AnswerLists& answerLists) {
  NumberBinsReading reading;
  bool unreadable = false;
  const std::optional<std::string> bytes =
      ReadNoteBytes(dataFolder + "/" + NUMBER_BINS_FILE, &unreadable);
  if (unreadable) reading.problem = Problem(0, "cannot be read");
  if (!bytes) return reading;
  if (bytes->size() > kMostNoteBytes) {
    reading.problem = Problem(0, "longer than a note of 14 questions can be");
    return reading;
  }
  const std::vector<std::string_view> lines = LinesOf(*bytes);
  if (lines.empty() || !lines[0].starts_with(kFirstLineStart)) {
    reading.problem = Problem(1, "not \"number bins of survey pair ID\"");
    return reading;
  }
  const std::optional<std::string> marker = ReadSurveyPairMarker(dataFolder);
  const std::optional<std::string> pairId = marker ? SurveyPairIdOf(*marker) : std::nullopt;
  if (!pairId || lines[0].substr(kFirstLineStart.size()) != *pairId) {
    reading.problem = Problem(1, "not the note of the pair that data/survey-pair names");
    return reading;
  }
  NumberBinCounts counts{};
  for (size_t i = 1; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    const std::string_view line = lines[i];
    const size_t space = line.find(' ');
    const int question = line.starts_with('Q') && space != std::string_view::npos
                             ? SmallNumber(line.substr(1, space - 1), ATTRIBUTE_COUNT)
                             : 0;
    const int bins = question > 0 ? SmallNumber(line.substr(space + 1), kMostBins) : 0;
    if (bins == 0) {
      reading.problem = Problem(lineNumber, "not \"QN BINS\" (N 1 to 14, BINS 1 to 98)");
      return reading;
    }
    if (counts[question - 1] != 0) {
      reading.problem = Problem(lineNumber, "Q" + std::to_string(question) + " twice");
      return reading;
    }
    if (!HoldsBins(answerLists, question - 1, bins)) {
      reading.problem = Problem(lineNumber, "Q" + std::to_string(question) +
                                                " of data/info.txt does not hold " +
                                                std::to_string(bins) + " bins");
      return reading;
    }
    counts[question - 1] = bins;
  }
  reading.counts = counts;
  return reading;
}
