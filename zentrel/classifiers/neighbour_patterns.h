// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "zentrel/classifiers/ordered_questions.h"
#include "zentrel/data/survey_record.h"

// One voter of k nearest neighbours: its distance to the query, its
// position among the training records and its class.
struct Neighbour {
  double distance;
  int position;
  uint8_t code;
};

// Nearer first; at an equal distance the later record.
inline bool Nearer(const Neighbour& a, const Neighbour& b) {
  return a.distance != b.distance ? a.distance < b.distance : a.position > b.position;
}

// The class most of the neighbours (nearest first) have; a tie of votes
// goes to the class whose first neighbour comes first. -1 for none.
int VoteOf(const std::vector<Neighbour>& nearestFirst);

// The thirteen answers of a record, as one key.
struct AnswerPattern {
  uint64_t low = 0;
  uint64_t high = 0;
  bool operator==(const AnswerPattern&) const = default;
};

AnswerPattern AnswerPatternOf(const SurveyRecord& record);

struct AnswerPatternHash {
  size_t operator()(const AnswerPattern& pattern) const {
    return static_cast<size_t>((pattern.low * 0x9E3779B97F4A7C15ull) ^
                               (pattern.high * 0xC2B2AE3D27D4EB4Full) ^ (pattern.low >> 29));
  }
};

// The training records of k nearest neighbours grouped by their answers:
// every record of a pattern lies at the same distance from a query, so a
// query measures each distinct pattern once. Surveys repeat their patterns
// (a million records drawn from the real survey hold at most its 9,000);
// a table whose every record answers differently has a pattern per record,
// and a query then measures every record, as a plain scan does.
class NeighbourPatterns {
 public:
  NeighbourPatterns() = default;
  // Positions are indices into `training`.
  explicit NeighbourPatterns(const std::vector<SurveyRecord>& training);

  int PatternCount() const { return static_cast<int>(first.size()) - 1; }

  // What one search works in; one per thread.
  struct Scratch {
    std::vector<double> apart;
    std::vector<int> order;
    std::vector<int> atCut;
    std::vector<std::pair<int, int>> heads;
    std::vector<Neighbour> chosen;
  };

  // The class of the k nearest training records by VoteOf, the same as a
  // scan of every record gives: each pattern's distance is the sum of its
  // answers' distances added in question order, as the scan adds them, so
  // equal distances stay equal to the bit. -1 without training records.
  int NearestClass(const SurveyRecord& query, const QuestionDistances& distances, int k,
                   Scratch& scratch) const;

 private:
  void ChooseAtCut(double cut, int wanted, Scratch& scratch) const;
  void ChoosePattern(int p, double distance, Scratch& scratch) const;
  int Size(int p) const { return first[p + 1] - first[p]; }

  // codes[j][p]: pattern p's answer to question j (1..13).
  std::array<std::vector<uint8_t>, ATTRIBUTE_COUNT> codes;
  // The largest code of each question, which bounds a query's table.
  std::array<int, ATTRIBUTE_COUNT> largest{};
  // Pattern p's records are members[first[p] .. first[p + 1]), the later
  // first, with their classes beside them.
  std::vector<int> first = {0};
  std::vector<int> members;
  std::vector<uint8_t> classes;
};
