// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/ordered_questions.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// A number as the import writes one: digits, a sign, a point, an exponent.
bool IsNumberText(const std::string& text) {
  if (text.empty()) return false;
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != '+' && c != '.' && c != 'e') {
      return false;
    }
  }
  return digit;
}

// "N. number", "N. number to number" or "N. (no value given)".
bool IsBinLine(const std::string& line) {
  const size_t stop = line.find(". ");
  if (stop == std::string::npos) return false;
  const std::string label = line.substr(stop + 2);
  if (label == "(no value given)") return true;
  const size_t to = label.find(" to ");
  if (to == std::string::npos) return IsNumberText(label);
  return IsNumberText(label.substr(0, to)) && IsNumberText(label.substr(to + 4));
}

// The codebook the Data dialog read last, with its note of number bins.
struct NotedBins {
  AnswerLists answerLists;
  std::optional<NumberBinCounts> counts;
};

std::mutex notedLock;
NotedBins noted;

// Span of every question, and which of them the labels show as bins.
QuestionDistances FromLabels(const AnswerLists& answerLists) {
  QuestionDistances distances;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    int first = -1;
    int last = -1;
    bool bins = true;
    const std::vector<std::string>& answers = answerLists[j];
    for (size_t c = 0; c < answers.size(); ++c) {
      if (answers[c] == ZERO_NOT_USED) continue;
      bins = bins && IsBinLine(answers[c]);
      if (first < 0) first = static_cast<int>(c);
      last = static_cast<int>(c);
    }
    distances.ordered[j] = bins && last > first;
    distances.span[j] = last > first ? last - first : 1;
  }
  return distances;
}

}  // namespace

QuestionDistances QuestionDistancesFromLabels(const AnswerLists& answerLists) {
  return FromLabels(answerLists);
}

QuestionDistances QuestionDistancesOf(const AnswerLists& answerLists, const NumberBinCounts& counts) {
  // The note's questions hold codes 1 to their count (ReadNumberBins holds
  // it to the codebook), so the labels' span is count - 1 for each.
  QuestionDistances distances = FromLabels(answerLists);
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) distances.ordered[j] = counts[j] >= 2;
  return distances;
}

QuestionDistances QuestionDistancesOf(const AnswerLists& answerLists) {
  std::optional<NumberBinCounts> counts;
  {
    const std::lock_guard<std::mutex> hold(notedLock);
    if (noted.counts && noted.answerLists == answerLists) counts = noted.counts;
  }
  return counts ? QuestionDistancesOf(answerLists, *counts) : FromLabels(answerLists);
}

void NoteNumberBins(const AnswerLists& answerLists, const std::optional<NumberBinCounts>& counts) {
  NotedBins note;
  // Without a note nothing is kept: every codebook then reads its labels.
  if (counts) note = {answerLists, counts};
  const std::lock_guard<std::mutex> hold(notedLock);
  std::swap(noted, note);
}

double AnswerDistance(const QuestionDistances& distances, int j, uint8_t a, uint8_t b) {
  if (a == NA_CODE || b == NA_CODE) return 0.5;
  if (!distances.ordered[j]) return a == b ? 0.0 : 1.0;
  const double apart = std::abs(static_cast<int>(a) - static_cast<int>(b)) /
                       static_cast<double>(distances.span[j]);
  return apart > 1.0 ? 1.0 : apart;
}
