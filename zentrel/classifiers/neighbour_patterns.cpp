// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/neighbour_patterns.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

// Finds the class of a query's k nearest records by groups. The constructor gathers training
// records with equal answers into patterns and lays their members out in one flat array.
// NearestClass sums one distance per pattern, finds the distance at which the k-th record lies,
// takes the closer patterns whole and lets ChooseAtCut fill the remaining places. The records
// gathered in scratch.chosen are then sorted and passed to VoteOf. A search writes only to the
// caller's Scratch.
int VoteOf(const std::vector<Neighbour>& nearestFirst) {
  std::array<int, 256> votes{};
  std::array<int, 256> firstPlace{};
  for (size_t n = 0; n < nearestFirst.size(); ++n) {
    const uint8_t code = nearestFirst[n].code;
    if (votes[code]++ == 0) firstPlace[code] = static_cast<int>(n);
  }
  int best = -1;
  for (int c = 0; c < 256; ++c) {
    if (votes[c] == 0) continue;
    // With classes 3, 1, 1, 3 both have two votes; the loop meets 1 first, but 3 replaces it
    // because its first place, 0, comes before 1.
    if (best < 0 || votes[c] > votes[best] ||
        (votes[c] == votes[best] && firstPlace[c] < firstPlace[best])) {
      best = c;
    }
  }
  return best;
}

// The class, code[0], stays out of the key, so records differing only in class share a pattern.
// Eight answers fill low exactly; a ninth would shift the first one out.
AnswerPattern AnswerPatternOf(const SurveyRecord& record) {
  AnswerPattern pattern;
  for (int j = 1; j <= 8; ++j) pattern.low = pattern.low << 8 | record.code[j];
  for (int j = 9; j < ATTRIBUTE_COUNT; ++j) pattern.high = pattern.high << 8 | record.code[j];
  return pattern;
}

NeighbourPatterns::NeighbourPatterns(const std::vector<SurveyRecord>& training) {
  const int count = static_cast<int>(training.size());
  std::unordered_map<AnswerPattern, int, AnswerPatternHash> known;
  std::vector<int> patternOf(training.size());
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    // The number offered is the count of patterns so far, so new patterns are numbered from 0
    // without gaps; a known pattern keeps its number.
    const auto [at, added] =
        known.try_emplace(AnswerPatternOf(training[i]), static_cast<int>(sizes.size()));
    if (added) {
      sizes.push_back(0);
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        codes[j].push_back(training[i].code[j]);
        largest[j] = std::max<int>(largest[j], training[i].code[j]);
      }
    }
    patternOf[i] = at->second;
    ++sizes[at->second];
  }
  first.resize(sizes.size() + 1);
  // Sizes 2, 1, 3 give first = 0, 2, 3, 6: pattern 1 owns slot 2 alone.
  for (size_t p = 0; p < sizes.size(); ++p) first[p + 1] = first[p] + sizes[p];
  // Filled from the last record back, so that each pattern lists its later
  // records first, the order in which equally near records are taken.
  std::vector<int> next(first.begin(), first.end() - 1);
  members.resize(training.size());
  classes.resize(training.size());
  for (int i = count - 1; i >= 0; --i) {
    const int slot = next[patternOf[i]]++;
    members[slot] = i;
    classes[slot] = training[i].code[0];
  }
}

void NeighbourPatterns::ChoosePattern(int p, double distance, Scratch& scratch) const {
  for (int m = first[p]; m < first[p + 1]; ++m) {
    scratch.chosen.push_back({distance, members[m], classes[m]});
  }
}

// The `wanted` latest records of the patterns at distance `cut`, which
// compete by position alone: a merge of the patterns' lists, each later
// record first.
void NeighbourPatterns::ChooseAtCut(double cut, int wanted, Scratch& scratch) const {
  scratch.atCut.clear();
  int available = 0;
  for (int p = 0; p < PatternCount(); ++p) {
    // Exact equality works because cut is copied from one of these sums. Every pattern is checked,
    // since some at the cut may lie outside the sorted front of order.
    if (scratch.apart[p] == cut) {
      scratch.atCut.push_back(p);
      available += Size(p);
    }
  }
  if (available <= wanted) {
    for (const int p : scratch.atCut) ChoosePattern(p, cut, scratch);
    return;
  }
  // Each pattern's next member and its end; the heap's top is the latest.
  std::vector<std::pair<int, int>>& heads = scratch.heads;
  heads.clear();
  for (const int p : scratch.atCut) heads.emplace_back(first[p], first[p + 1]);
  const auto earlier = [this](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return members[a.first] < members[b.first];
  };
  std::make_heap(heads.begin(), heads.end(), earlier);
  for (int taken = 0; taken < wanted; ++taken) {
    std::pop_heap(heads.begin(), heads.end(), earlier);
    // Only the popped pair at the back advances, so the others remain a heap. More records are
    // available than wanted here, so the heap cannot run empty early.
    const int m = heads.back().first++;
    scratch.chosen.push_back({cut, members[m], classes[m]});
    if (heads.back().first < heads.back().second) {
      std::push_heap(heads.begin(), heads.end(), earlier);
    } else {
      heads.pop_back();
    }
  }
}

int NeighbourPatterns::NearestClass(const SurveyRecord& query, const QuestionDistances& distances,
                                    int k, Scratch& scratch) const {
  const int count = PatternCount();
  if (count <= 0 || k <= 0) return -1;
  std::vector<double>& apart = scratch.apart;
  apart.assign(static_cast<size_t>(count), 0.0);
  std::array<double, 256> toCode{};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    // Only training codes index this table, so largest[j] is bound enough even when the query's
    // code is higher.
    for (int code = 0; code <= largest[j]; ++code) {
      toCode[code] = AnswerDistance(distances, j, query.code[j], static_cast<uint8_t>(code));
    }
    const uint8_t* column = codes[j].data();
    for (int p = 0; p < count; ++p) apart[p] += toCode[column[p]];
  }
  // The k nearest patterns hold at least k records: the cut distance, at
  // which the k-th nearest record lies, is among theirs.
  std::vector<int>& order = scratch.order;
  order.resize(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  const int nearest = std::min(k, count);
  const auto closer = [&apart](int a, int b) { return apart[a] < apart[b]; };
  if (nearest < count) {
    std::nth_element(order.begin(), order.begin() + nearest - 1, order.end(), closer);
  }
  std::sort(order.begin(), order.begin() + nearest, closer);
  scratch.chosen.clear();
  int reached = 0;
  int cutAt = -1;
  for (int i = 0; i < nearest; ++i) {
    // For k = 3 and sizes 1 and 4 at distances 0.5 and 1.0, reached goes 1, 5: the cut is 1.0 and
    // two records are wanted there.
    reached += Size(order[i]);
    if (reached >= k) {
      cutAt = i;
      break;
    }
  }
  if (cutAt < 0) {
    // Fewer than k records in all: every one votes.
    for (int i = 0; i < nearest; ++i) ChoosePattern(order[i], apart[order[i]], scratch);
  } else {
    const double cut = apart[order[cutAt]];
    int closerRecords = 0;
    for (int i = 0; i < nearest && apart[order[i]] < cut; ++i) {
      ChoosePattern(order[i], apart[order[i]], scratch);
      closerRecords += Size(order[i]);
    }
    ChooseAtCut(cut, k - closerRecords, scratch);
  }
  // Patterns at equal distances were appended one after another; sorting mixes their records by
  // position, on which VoteOf's tie rule depends.
  std::sort(scratch.chosen.begin(), scratch.chosen.end(), Nearer);
  return VoteOf(scratch.chosen);
}
