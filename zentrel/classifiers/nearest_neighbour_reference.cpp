// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour_reference.h"

#include "zentrel/classifiers/nearest_neighbour.h"

namespace reference {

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

}  // namespace reference
