#include "zentrel/classifiers/nearest_neighbour.h"

#include <cstdint>
#include <cstring>

#include "zentrel/data/survey_record.h"

// The fast search gives the record that the literal scan of
// nearest_neighbour_reference.cpp gives. It scores sixteen records at once
// with the same integer score, and goes through them from the end of the
// table: a record then replaces the best only with a strictly higher score,
// which keeps the later record on a tie as the literal scan does. No record
// can score more than the number of questions the query answered, so once
// one does the earlier records cannot change the result.

namespace {

// Lanes that are past the last record start at this score, below the -13
// any record can reach and the -14 the search starts from.
constexpr signed char PAST_THE_END_SCORE = -100;

}  // namespace

int SimilarityScore(const SurveyRecord& query, const SurveyRecord& record) {
  int score = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (query.code[j] == NA_CODE || record.code[j] == NA_CODE) continue;
    score += query.code[j] == record.code[j] ? 1 : -1;
  }
  return score;
}

NearestNeighbourIndex::NearestNeighbourIndex(const SurveyRecord* records, int recordCount) {
  for (int i = 0; i < recordCount; ++i) {
    if (records[i].enabled == 0) continue;
    const int lane = static_cast<int>(tableIndex.size() % LANES);
    if (lane == 0) {
      Block& block = blocks.emplace_back();
      // Lanes past the last record read as unanswered.
      for (Lanes& column : block.column) column = Lanes{} + static_cast<signed char>(NA_CODE);
    }
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      blocks.back().column[j][lane] = static_cast<signed char>(records[i].code[j]);
    }
    tableIndex.push_back(i);
  }
  const int used = static_cast<int>(tableIndex.size() % LANES);
  for (int lane = used == 0 ? LANES : used; lane < LANES; ++lane) {
    lastBlockStart[lane] = PAST_THE_END_SCORE;
  }
}

int NearestNeighbourIndex::FindNearest(const SurveyRecord& query) const {
  // Only the questions the query answered add to a score.
  int answered[ATTRIBUTE_COUNT];
  Lanes answers[ATTRIBUTE_COUNT];
  int answeredCount = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (query.code[j] == NA_CODE) continue;
    answers[answeredCount] = Lanes{} + static_cast<signed char>(query.code[j]);
    answered[answeredCount++] = j;
  }
  const Lanes unanswered = Lanes{} + static_cast<signed char>(NA_CODE);

  int bestScore = -14;
  int result = -1;
  for (int b = static_cast<int>(blocks.size()) - 1; b >= 0; --b) {
    const Block& block = blocks[b];
    Lanes score = b + 1 == static_cast<int>(blocks.size()) ? lastBlockStart : Lanes{};
    for (int a = 0; a < answeredCount; ++a) {
      const Lanes codes = block.column[answered[a]];
      // Comparisons give -1 in a lane where they hold. An answered question
      // adds +1 on a match and -1 on a mismatch: 2 * match - answered.
      const Lanes match = codes == answers[a];
      const Lanes bothAnswered = codes != unanswered;
      score = score - match - match + bothAnswered;
    }
    const Lanes above = score > (Lanes{} + static_cast<signed char>(bestScore));
    uint64_t halves[2];
    std::memcpy(halves, &above, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    // The highest score of the block, the later lane on a tie.
    for (int lane = LANES - 1; lane >= 0; --lane) {
      if (score[lane] > bestScore) {
        bestScore = score[lane];
        result = tableIndex[b * LANES + lane];
      }
    }
    if (bestScore == answeredCount) break;
  }
  return result;
}

int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress) {
  if (progress != nullptr) {
    // The bar steps once per record, as the literal scan steps it.
    StartPerRecordProgress(*progress, recordCount);
    for (int i = 0; i < recordCount; ++i) progress->Step();
  }
  return NearestNeighbourIndex(records, recordCount).FindNearest(query);
}
