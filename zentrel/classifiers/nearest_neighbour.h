// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/data/survey_record.h"

// Matches minus mismatches over questions 1..13 that both records answered.
int SimilarityScore(const SurveyRecord& query, const SurveyRecord& record);

// The enabled records of a table laid out for scoring many at a time, for
// runs that ask many queries of one training set. It copies what it
// needs; the table may change afterwards without affecting it.
class NearestNeighbourIndex {
 public:
  NearestNeighbourIndex(const SurveyRecord* records, int recordCount);

  // Index in the table of the enabled record most similar to the query,
  // the later one on an equal score; -1 when no record is enabled.
  int FindNearest(const SurveyRecord& query) const;
  // The same for `count` queries, into results[0 .. count - 1]: a pass over
  // the records serves SCAN_BATCH queries at once.
  void FindNearestOfBatch(const SurveyRecord* const* queries, int count, int* results) const;
  static constexpr int SCAN_BATCH = 128;

  // Records to a block: the widest scan's lanes.
  static constexpr int LANES = 64;
  // Sixty-four enabled records in table order: their codes of question j in
  // column[j], a byte each, and in column[0] minus the number of questions
  // each answered (far lower for the lanes past the last record).
  struct Block {
    alignas(LANES) signed char column[ATTRIBUTE_COUNT][LANES];
  };

 private:
  std::vector<Block> blocks;
  // Table index of each enabled record, in table order.
  std::vector<int> tableIndex;
};

// The index scores 16, 32 or 64 records at once, as wide as the processor's
// vectors go (on x86-64: 16 bytes always, 32 with AVX2, 64 with AVX-512BW),
// with the same result at every width.
int WidestScanWidth();
// Makes the scans take `width` records at once, or the widest for 0; false
// (and no change) for a width the processor cannot take. For tests.
bool ForceScanWidth(int width);

// For every record whose enabled byte is `wanted`, the index's answer for
// it; -1 for the other records. The index must hold the enabled records of
// the same table. Exact matches are looked up (see
// nearest_neighbour_exact_match.h); the other records are searched, shared
// out among threads in small chunks. With `progress`, the calling thread
// tells it how many records of the table are done (ShowSearchProgress) and
// asks StopRequested before any work, then every SEARCH_PROGRESS_INTERVAL_MS
// and once the lookups are done; after a stop the answers are incomplete.
std::vector<int> FindNearestOfEach(const NearestNeighbourIndex& index,
                                   const SurveyRecord* records, int recordCount, uint8_t wanted,
                                   ProgressBar* progress = nullptr);

// Index of the enabled record most similar to the query, the later one on
// an equal score; -1 when no record is enabled. With `progress`, the bar is
// set up and stepped once per record, enabled or not.
int FindNearest(const SurveyRecord* records, int recordCount, const SurveyRecord& query,
                ProgressBar* progress);
