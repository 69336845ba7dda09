// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour_keys.h"
#include "zentrel/data/survey_record.h"

// Under the similarity score no record beats one that answers every question
// the query answered, with the same codes: it scores the number of those
// questions, the most there is. So the literal search's answer for a query
// is the last such enabled record, when one exists.
//
// For every record whose enabled byte is `wanted`, that last enabled record;
// -1 where none exists or where looking it up would cost more than the
// search (the search then decides). Records of one pattern of answered
// questions are looked up together: they are put in a hash table by their
// codes on that pattern, and the distinct enabled records that answer all
// of its questions are streamed past them. `betweenSteps`, when given, is
// called on the calling thread between the steps of the work, none of them
// long.
std::vector<int> FindExactMatches(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                  const std::function<void()>& betweenSteps = {});

// The same with the table's distinct enabled records at hand, grouped by
// pattern as DistinctEnabled gives them.
std::vector<int> FindExactMatches(const SurveyRecord* records, int recordCount, uint8_t wanted,
                                  const std::vector<DistinctRecord>& distinct,
                                  const std::function<void()>& betweenSteps = {});
