// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour_keys.h"
#include "zentrel/data/survey_record.h"

// Under the similarity score a record that differs from the query in k of
// the questions the query answered (another code, or no answer) scores at
// least k below the best there is, and one that scores d below it differs
// in at most d of them. Split the questions into blocks: a record that
// differs in at most D questions matches the query's codes exactly on all
// but at most D blocks, so on every question of some set of all blocks but
// D (the pigeonhole rule). Looking up, for each such set of blocks, the
// distinct records with the query's codes on its questions finds every
// record within D differences; when the best found scores at most D below
// the best there is, no record that was not found can reach or tie it, and
// the last enabled record at the best score found is the literal search's
// answer.

struct NearMatchOptions {
  // The questions 1..13, split into this many blocks of neighbouring
  // questions (1 to 13).
  int blocks = 6;
  // The differences every record found may have (0 to blocks - 1).
  int differences = 2;
  // Builds every table and looks up every query whatever it costs beside a
  // scan: for tests.
  bool whateverItCosts = false;
};

// For each record index in `queries`, sets nearest[index] to the literal
// search's answer where the lookups establish it and looking up costs less
// than a scan of the enabled records; leaves the others as they are.
// `distinct` holds the table's enabled records (DistinctEnabled),
// `enabledCount` how many there are. `betweenSteps`, when given, is called
// on the calling thread between short steps of the work; once `stop` (when
// given) is set the work ends soon, incomplete.
void FindNearMatches(const SurveyRecord* records, const std::vector<DistinctRecord>& distinct,
                     int64_t enabledCount, const std::vector<int>& queries,
                     std::vector<int>& nearest, const NearMatchOptions& options = {},
                     const std::function<void()>& betweenSteps = {},
                     const std::atomic<bool>* stop = nullptr);
