// SPDX-License-Identifier: BSD-3-Clause
#include "shared/thread_shares.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Calls RunShares with one, two and seven shares, then checks that each share's counter stands at
// exactly 1 and that share 0 ran on the calling thread.
TEST(RunSharesTest, RunsEveryShareOnceAndReturnsWhenAllAreDone) {
  for (const int shareCount : {1, 2, 7}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(shareCount));
    const std::thread::id caller = std::this_thread::get_id();
    bool shareZeroOnCaller = false;
    RunShares(shareCount, [&](int share) {
      // Only share 0 writes this flag, and it is read after RunShares returns, so a plain bool is
      // enough.
      if (share == 0) shareZeroOnCaller = std::this_thread::get_id() == caller;
      ++runs[static_cast<size_t>(share)];
    });
    EXPECT_TRUE(shareZeroOnCaller) << shareCount;
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1) << shareCount;
  }
}

}  // namespace
