// SPDX-License-Identifier: BSD-3-Clause
// The fast one-neighbour search against the literal scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/nearest_neighbour_reference.h"
#include "zentrel/tests/random_survey.h"

namespace {

// Keeps every call, in order.
class ProgressLog final : public ProgressBar {
 public:
  // Arguments become part of the entry, so comparing two logs compares values as well as order.
  void SetStep(int step) override { calls.push_back("step " + std::to_string(step)); }
  void SetRange(int lower, int upper) override {
    calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
  }
  void SetPos(int pos) override { calls.push_back("pos " + std::to_string(pos)); }
  void Step() override { calls.push_back("step"); }
  std::vector<std::string> calls;
};

TEST(NearestNeighbourDifferentialTest, FastSearchMatchesTheLiteralScan) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Everything random here follows from the seed, so the seed printed on a failure is enough to
    // repeat the case.
    RandomSurvey random(seed);
    // Few codes per question, so that many records tie on the best score.
    const AnswerLists lists = random.Codebook(seed % 2 == 0 ? 3 : 6);
    // A count of 0 is possible, and then the searches must agree on -1.
    const int count = random.Between(0, seed % 10 == 0 ? 400 : 40);
    const std::vector<SurveyRecord> records =
        random.Records(lists, count, random.Chance(0.2) ? 0.95 : 0.3);
    std::vector<SurveyRecord> queries = random.Records(lists, 20, 0.0);
    // Records of the table as queries, as the error runs ask them.
    for (int i = 0; i < count && i < 20; ++i) {
      // The loop does not run for an empty table, so count - 1 is not negative here.
      queries.push_back(records[random.Between(0, count - 1)]);
    }
    SurveyRecord unanswered{};
    // With no question answered, every enabled record scores 0, so the whole result rests on the
    // tie rule: the last enabled record wins.
    std::fill_n(unanswered.code, ATTRIBUTE_COUNT, NA_CODE);
    queries.push_back(unanswered);

    const NearestNeighbourIndex index(records.data(), count);
    for (const SurveyRecord& query : queries) {
      const int expected = reference::FindNearest(records.data(), count, query, nullptr);
      EXPECT_EQ(index.FindNearest(query), expected) << "seed " << seed;
      EXPECT_EQ(FindNearest(records.data(), count, query, nullptr), expected) << "seed " << seed;
    }
    ProgressLog literal;
    ProgressLog fast;
    // The answers are dropped; this pair of calls is about the bar, which the fast search must
    // drive with the same calls in the same order as the literal one.
    reference::FindNearest(records.data(), count, queries[0], &literal);
    FindNearest(records.data(), count, queries[0], &fast);
    EXPECT_EQ(literal.calls, fast.calls) << "seed " << seed;
  }
}

TEST(NearestNeighbourDifferentialTest, AnswersForAWholeRunMatchOneScanPerRecord) {
  // Large enough to be shared out among threads.
  RandomSurvey random(5);
  const AnswerLists lists = random.Codebook(3);
  const std::vector<SurveyRecord> records = random.Records(lists, 3000, 0.3);
  const NearestNeighbourIndex index(records.data(), 3000);
  // With 1, each query is itself in the index and reaches its own top score, so the answer is that
  // record or a later one that ties with it. With 0, the queries are not in the index.
  for (uint8_t wanted : {0, 1}) {
    const std::vector<int> nearest = FindNearestOfEach(index, records.data(), 3000, wanted);
    // Must hold before the loop indexes the answers.
    ASSERT_EQ(nearest.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
      // Records of the other enabled value must keep -1, which shows that no thread wrote to a
      // place it was not given.
      const int expected = records[i].enabled == wanted
                               ? reference::FindNearest(records.data(), 3000, records[i], nullptr)
                               : -1;
      ASSERT_EQ(nearest[i], expected) << "record " << i;
    }
  }
}

// The index's scan at each width the processor takes, forced one at a time,
// against the literal scan, a query alone and many in batches: tables of
// every length around the blocks of 64 records, many ties, queries of every
// kind.
class ScanWidthTest : public testing::TestWithParam<int> {
 protected:
  void TearDown() override { ForceScanWidth(0); }
};

TEST_P(ScanWidthTest, EachWidthGivesTheLiteralAnswer) {
  const int width = GetParam();
  if (!ForceScanWidth(width)) {
    GTEST_SKIP() << "this processor's vectors are narrower than " << width << " bytes (widest "
                 << WidestScanWidth() << ")";
  }
  for (uint32_t seed = 1; seed <= 160; ++seed) {
    RandomSurvey random(seed);
    const AnswerLists lists = random.Codebook(seed % 2 == 0 ? 3 : 6);
    // Lengths on both sides of each multiple of 16, 32 and 64.
    const int count = static_cast<int>(seed % 80) + (seed % 3 == 0 ? 120 : 0);
    const std::vector<SurveyRecord> records = random.Records(lists, count, 0.3);
    // More queries than a batch holds, each batch ending in a different
    // place.
    std::vector<SurveyRecord> queries =
        random.Records(lists, random.Between(1, NearestNeighbourIndex::SCAN_BATCH + 40), 0.0);
    for (int i = 0; i < count && i < 30; ++i) queries.push_back(records[random.Between(0, count - 1)]);
    const NearestNeighbourIndex index(records.data(), count);
    std::vector<const SurveyRecord*> asked;
    for (const SurveyRecord& query : queries) asked.push_back(&query);
    std::vector<int> batch(queries.size());
    index.FindNearestOfBatch(asked.data(), static_cast<int>(asked.size()), batch.data());
    for (size_t q = 0; q < queries.size(); ++q) {
      const int expected = reference::FindNearest(records.data(), count, queries[q], nullptr);
      EXPECT_EQ(index.FindNearest(queries[q]), expected) << "width " << width << " seed " << seed;
      EXPECT_EQ(batch[q], expected) << "width " << width << " seed " << seed << " query " << q;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, ScanWidthTest, testing::Values(16, 32, 64));

TEST(ScanWidthTest, TheWidestIsChosenAndNoOtherWidthIsTaken) {
  const int widest = WidestScanWidth();
  EXPECT_TRUE(widest == 16 || widest == 32 || widest == 64) << widest;
  EXPECT_TRUE(ForceScanWidth(16));
  EXPECT_FALSE(ForceScanWidth(24));
  EXPECT_FALSE(ForceScanWidth(128));
  EXPECT_TRUE(ForceScanWidth(0));
}

}  // namespace
