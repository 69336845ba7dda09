// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/test_split.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the hold-out count by itself, then the split built on it. SplitFixture freezes the clock
// given to the picker, so a test can choose its picks by the millisecond, and collects the rows
// reported by the callback to compare them with the enabled flags.
TEST(HoldOutCountTest, FactorJustBelowOneHundredthTruncates) {
  struct Case {
    int percent, recordCount, expected;
  };
  // 50 percent of 10 gives 500 * 0.00999999978, just under 5, and the floor makes it 4.
  const Case cases[] = {
      {50, 10, 4}, {30, 100, 29}, {100, 7, 6}, {10, 255, 25}, {0, 50, 0},
      {50, 0, 0},  {1, 50, 0},    {33, 3, 0},  {100, MAX_RECORDS, MAX_RECORDS - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldOutCount(c.percent, c.recordCount), c.expected)
        << c.percent << " percent of " << c.recordCount;
  }
}

struct SplitFixture {
  explicit SplitFixture(int n, uint16_t millisecond = 0)
      : clock(LocalTime{2024, 1, 2, 3, 4, 5, millisecond}), picker(clock), records(n) {
    MarkAllEnabled(records.data(), n);
  }
  HoldOutResult HoldOut(int percent) {
    return HoldOutRecords(records.data(), static_cast<int>(records.size()), percent, picker,
                          [this](int row) { heldRows.push_back(row); });
  }
  int EnabledCount() const {
    int n = 0;
    for (const SurveyRecord& r : records) n += r.enabled;
    return n;
  }
  // Must stay declared before `picker`, which is constructed from it.
  FrozenClock clock;
  CRandomPicker picker;
  std::vector<SurveyRecord> records;
  std::vector<int> heldRows;
};

TEST(HoldOutRecordsTest, HoldsOutDistinctRecordsAndReportsEachRow) {
  SplitFixture split(10, 678);
  const HoldOutResult result = split.HoldOut(100);
  EXPECT_EQ(result.held, 9);
  EXPECT_FALSE(result.ranOut);
  EXPECT_EQ(split.EnabledCount(), 1);
  // Nine reports with only one of ten records still enabled mean that no row was reported twice.
  ASSERT_EQ(split.heldRows.size(), 9u);
  for (int row : split.heldRows) EXPECT_EQ(split.records[row].enabled, 0);
}

TEST(HoldOutRecordsTest, NothingToHoldOutPicksNothing) {
  SplitFixture split(10);
  EXPECT_EQ(split.HoldOut(0).held, 0);
  // A count of 0 returns before the first Pick, so the counter still has its starting value, 1.
  EXPECT_EQ(split.picker.CallCounter(), 1);
  SplitFixture none(0);
  EXPECT_EQ(none.HoldOut(100).held, 0);
}

TEST(HoldOutRecordsTest, WalksForwardWithWrapAndGivesUpWhenNoneIsLeft) {
  // Millisecond 1 makes the first pick record 3 of 5.
  SplitFixture split(5, 1);
  // Only record 0 stays enabled, so the first pick walks over indexes 2, 3, 4 and wraps to 0. The
  // second of the 4 picks finds none: held is 0, though row 0 was reported and stays held out.
  for (int i = 1; i < 5; ++i) split.records[i].enabled = 0;
  const HoldOutResult result = split.HoldOut(100);
  EXPECT_TRUE(result.ranOut);
  EXPECT_EQ(result.held, 0);
  EXPECT_EQ(split.heldRows, std::vector<int>{0});
  EXPECT_EQ(split.EnabledCount(), 0);
}

}  // namespace
