#include "zentrel/classifiers/nearest_neighbour.h"

#include "zentrel/data/survey_record.h"

int SimilarityScore(const SurveyRecord& query, const SurveyRecord& record) {
  int score = 0;
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (query.code[j] == NA_CODE || record.code[j] == NA_CODE) continue;
    score += query.code[j] == record.code[j] ? 1 : -1;
  }
  return score;
}

int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress) {
  if (progress != nullptr) StartPerRecordProgress(*progress, recordCount);
  // Below any reachable score (13 questions), so the first enabled record
  // is always taken.
  int bestScore = -14;
  int result = -1;
  for (int i = 0; i < recordCount; ++i) {
    if (progress != nullptr) progress->Step();
    if (records[i].enabled == 0) continue;
    const int score = SimilarityScore(query, records[i]);
    if (score >= bestScore) {
      bestScore = score;
      result = i;
    }
  }
  return result;
}
