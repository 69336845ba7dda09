// SPDX-License-Identifier: BSD-3-Clause
// The fast test split against the literal walk.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "zentrel/data/test_split.h"
#include "zentrel/data/test_split_reference.h"

namespace {

struct Split {
  std::vector<SurveyRecord> records;
  std::vector<int> heldRows;
  HoldOutResult result;
  int pickCalls = 0;
};

// Splits a copy of `records` with a picker on a clock frozen at `millisecond`.
template <typename HoldOut>
Split Run(HoldOut holdOut, const std::vector<SurveyRecord>& records, int percent,
          uint16_t millisecond) {
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, millisecond});
  CRandomPicker picker(clock);
  Split split{records, {}, {}, 0};
  split.result = holdOut(split.records.data(), static_cast<int>(split.records.size()), percent,
                         picker, [&split](int row) { split.heldRows.push_back(row); });
  split.pickCalls = picker.CallCounter();
  return split;
}

void ExpectSameSplit(const std::vector<SurveyRecord>& records, int percent, uint16_t millisecond) {
  const Split literal = Run(reference::HoldOutRecords, records, percent, millisecond);
  const Split fast = Run(HoldOutRecords, records, percent, millisecond);
  const auto context = testing::Message() << records.size() << " records, " << percent
                                          << " percent, millisecond " << millisecond;
  EXPECT_EQ(literal.result.held, fast.result.held) << context;
  EXPECT_EQ(literal.result.ranOut, fast.result.ranOut) << context;
  EXPECT_EQ(literal.heldRows, fast.heldRows) << context;
  EXPECT_EQ(literal.pickCalls, fast.pickCalls) << context;
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(literal.records[i].enabled, fast.records[i].enabled) << context << " record " << i;
  }
}

TEST(TestSplitDifferentialTest, FastSplitHoldsOutTheRecordsTheLiteralWalkHoldsOut) {
  std::mt19937 generator(9);
  for (int round = 0; round < 300; ++round) {
    const int count = std::uniform_int_distribution<int>(0, 300)(generator);
    std::vector<SurveyRecord> records(count);
    // Some records already held out, now and then nearly all of them, so
    // that picks run out.
    const double heldOut = round % 5 == 0 ? 0.97 : round % 2 == 0 ? 0.3 : 0.0;
    for (SurveyRecord& record : records) {
      record.enabled = std::bernoulli_distribution(heldOut)(generator) ? 0 : 1;
    }
    const int percent = std::uniform_int_distribution<int>(0, 100)(generator);
    const auto millisecond = static_cast<uint16_t>(generator() % 1000);
    ExpectSameSplit(records, percent, millisecond);
  }
}

TEST(TestSplitDifferentialTest, PicksBeyondTheFifteenBitDrawsWalkTheSameWay) {
  // Draws land in the first 32768 records only; once those are held out,
  // every pick is carried past them into the rest of the table.
  std::vector<SurveyRecord> records(34000);
  MarkAllEnabled(records.data(), 34000);
  ExpectSameSplit(records, 99, 321);
}

}  // namespace
