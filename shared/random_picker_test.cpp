// SPDX-License-Identifier: BSD-3-Clause
#include "shared/random_picker.h"

#include <gtest/gtest.h>

namespace {

LocalTime AtMillisecond(uint16_t millisecond) {
  LocalTime time;
  time.year = 2026;
  time.month = 1;
  time.day = 1;
  time.millisecond = millisecond;
  return time;
}

TEST(PortableRandTest, FollowsTheStandardsExampleSequence) {
  PortableRand generator;
  generator.Seed(1);
  // Seed 1 makes the state 1103515245 + 12345 = 1103527590, and that divided by 65536 is 16838.
  EXPECT_EQ(generator.Draw(), 16838);
  EXPECT_EQ(generator.Draw(), 5758);
  EXPECT_EQ(generator.Draw(), 10113);
  EXPECT_EQ(generator.Draw(), 17515);
  EXPECT_EQ(generator.Draw(), 31051);
}

TEST(CRandomPickerTest, SeedsWithMillisecondTimesCounter) {
  // With the millisecond fixed at 7 only the counter moves the seed: 7, 14, 21, 28, 35.
  const FrozenClock clock(AtMillisecond(7));
  CRandomPicker picker(clock);
  for (int call = 1; call <= 5; ++call) {
    PortableRand expected;
    expected.Seed(7u * static_cast<uint32_t>(call));
    EXPECT_EQ(picker.Pick(100), expected.Draw() % 100 + 1) << "call " << call;
  }
}

TEST(CRandomPickerTest, CounterGoesBackToOneAfterAThousandCalls) {
  const FrozenClock clock(AtMillisecond(3));
  CRandomPicker picker(clock);
  const int first = picker.Pick(1000);
  // With the first pick these make 1000 calls. The counter reaches 1001 and goes back to 1, so the
  // next pick has seed 3 again and repeats the first.
  for (int call = 2; call <= 1000; ++call) picker.Pick(1000);
  EXPECT_EQ(picker.CallCounter(), 1);
  EXPECT_EQ(picker.Pick(1000), first);
}

TEST(CRandomPickerTest, LargeRangesOnlyReachTheFirst32768) {
  const FrozenClock clock(AtMillisecond(999));
  CRandomPicker picker(clock);
  for (int call = 0; call < 2000; ++call) {
    const int pick = picker.Pick(1000000);
    EXPECT_GE(pick, 1);
    // The largest draw, 32767, is below n and so comes out as 32768.
    EXPECT_LE(pick, 32768);
  }
}

TEST(CRandomPickerTest, ZeroMillisecondAlwaysGivesOne) {
  const FrozenClock clock(AtMillisecond(0));
  CRandomPicker picker(clock);
  // The seed is 0 whatever the counter says. The first draw is then 12345 / 65536 = 0, which gives
  // 1.
  for (int call = 0; call < 10; ++call) EXPECT_EQ(picker.Pick(50), 1);
}

}  // namespace
