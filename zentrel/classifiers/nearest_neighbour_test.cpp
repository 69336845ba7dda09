// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/nearest_neighbour.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/surface_progress.h"

namespace {

// A record with class `cls`, the given codes for questions 1.., the rest NA.
SurveyRecord Record(int cls, std::initializer_list<int> answers, bool enabled = true) {
  SurveyRecord record{};
  record.code[0] = static_cast<uint8_t>(cls);
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) record.code[j] = NA_CODE;
  int j = 1;
  for (int answer : answers) record.code[j++] = static_cast<uint8_t>(answer);
  record.enabled = enabled ? 1 : 0;
  return record;
}

int Nearest(const std::vector<SurveyRecord>& records, const SurveyRecord& query) {
  return FindNearest(records.data(), static_cast<int>(records.size()), query, nullptr);
}

TEST(SimilarityScoreTest, CountsMatchesMinusMismatchesWhereBothAnswered) {
  EXPECT_EQ(SimilarityScore(Record(0, {1, 2, 3}), Record(5, {1, 2, 4})), 1);
  EXPECT_EQ(SimilarityScore(Record(0, {1, NA_CODE, 3}), Record(5, {2, 2, NA_CODE})), -1);
  EXPECT_EQ(SimilarityScore(Record(0, {}), Record(1, {1, 2, 3, 4})), 0);
  // The class code is never compared.
  EXPECT_EQ(SimilarityScore(Record(1, {4}), Record(2, {4})), 1);
}

TEST(FindNearestTest, ChoosesTheBestEnabledRecordAndTheLaterOnATie) {
  const SurveyRecord query = Record(0, {1, 2, 3});
  EXPECT_EQ(Nearest({Record(1, {1, 2, 3}), Record(2, {1, 2, 3}), Record(3, {1, 2, 4})}, query), 1);
  // A disabled exact match loses to a worse enabled record further down.
  EXPECT_EQ(Nearest({Record(1, {1, 2, 3}, false), Record(2, {1, 9, 9})}, query), 1);
  // The only enabled record is taken even when it disagrees everywhere.
  EXPECT_EQ(Nearest({Record(1, {1, 2, 3}, false), Record(2, {9, 9, 9}), Record(3, {1}, false)},
                    query),
            1);
  // An all-NA query scores 0 everywhere: the last enabled record wins.
  EXPECT_EQ(Nearest({Record(1, {1}), Record(2, {2}), Record(3, {3}, false)}, Record(0, {})), 1);
  // Fewer answered questions can beat more when mismatches weigh in.
  EXPECT_EQ(Nearest({Record(1, {1, 2, 9, 9}), Record(2, {1})}, Record(0, {1, 2, 3, 4})), 1);
}

TEST(FindNearestTest, NoEnabledRecordGivesMinusOne) {
  EXPECT_EQ(Nearest({Record(1, {1}, false)}, Record(0, {1})), -1);
  EXPECT_EQ(Nearest({}, Record(0, {1})), -1);
}

TEST(FindNearestTest, ProgressStepsOncePerRecordWithASixteenBitRange) {
  RecordingSurface surface;
  SurfaceProgress progress(surface);
  std::vector<SurveyRecord> records(65538, Record(1, {1}, false));
  FindNearest(records.data(), static_cast<int>(records.size()), Record(0, {1}), &progress);
  ASSERT_EQ(surface.calls.size(), 3u + records.size());
  EXPECT_EQ(surface.calls[0], "step 1");
  EXPECT_EQ(surface.calls[1], "range 0 2");
  EXPECT_EQ(surface.calls[2], "pos 0");
  EXPECT_EQ(surface.calls.back(), "step");
}

}  // namespace
