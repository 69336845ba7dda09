// SPDX-License-Identifier: BSD-3-Clause
#include "shared/share_pool.h"
#include "shared/thread_shares.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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

namespace {

// Many short runs on one pool: every share of every run once, share 0 on
// the caller, and no more threads started than the largest run wants.
TEST(SharePoolTest, ManyShortRunsReuseTheSameThreads) {
  SharePool pool(4);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> runs(4);
  int callerRanShareZero = 0;
  constexpr int RUN_COUNT = 2000;
  for (int run = 0; run < RUN_COUNT; ++run) {
    const int shareCount = 1 + run % 6;  // past the pool's four threads too
    std::vector<int> done(static_cast<size_t>(shareCount), 0);
    pool.Run(shareCount, [&](int share) {
      if (share == 0 && std::this_thread::get_id() == caller) ++callerRanShareZero;
      ++done[static_cast<size_t>(share)];
    });
    for (int share = 0; share < shareCount; ++share) {
      ASSERT_EQ(done[static_cast<size_t>(share)], 1) << run << " " << share;
    }
  }
  EXPECT_EQ(callerRanShareZero, RUN_COUNT);
  EXPECT_LE(pool.StartedThreads(), 3);
}

// A share that runs the pool again gets its inner shares run in turn on
// its own thread rather than waiting on threads busy with the outer run.
TEST(SharePoolTest, RunFromWithinAShareRunsItsSharesInTurn) {
  SharePool pool(3);
  std::vector<std::atomic<int>> inner(3 * 5);
  std::atomic<int> innerOnOtherThread = 0;
  pool.Run(3, [&](int outer) {
    const std::thread::id here = std::this_thread::get_id();
    pool.Run(5, [&](int share) {
      if (std::this_thread::get_id() != here) ++innerOnOtherThread;
      ++inner[static_cast<size_t>(outer * 5 + share)];
    });
  });
  for (const std::atomic<int>& count : inner) EXPECT_EQ(count.load(), 1);
  EXPECT_EQ(innerOnOtherThread.load(), 0);
}

// Pools destroyed idle, both before any thread started and after, join
// their threads and return; a pool of one thread runs everything itself.
TEST(SharePoolTest, DestroyedWhileIdleAndSingleThreaded) {
  { SharePool unused(8); }
  {
    SharePool used(8);
    std::atomic<int> sum = 0;
    used.Run(8, [&](int share) { sum += share; });
    EXPECT_EQ(sum.load(), 28);
  }
  SharePool single(1);
  const std::thread::id caller = std::this_thread::get_id();
  int onCaller = 0;
  single.Run(4, [&](int) { onCaller += std::this_thread::get_id() == caller ? 1 : 0; });
  EXPECT_EQ(onCaller, 4);
  EXPECT_EQ(single.StartedThreads(), 0);
}

}  // namespace

namespace {

// A share that throws, the caller's or a worker's, makes the run throw on
// the caller's thread once the shares taken are done, and leaves the pool
// ready for the next run.
TEST(SharePoolTest, AThrowingShareIsThrownByTheRunAndLeavesThePoolUsable) {
  SharePool pool(4);
  for (const int throwing : {0, 3}) {
    bool thrown = false;
    try {
      pool.Run(4, [&](int share) {
        if (share == throwing) throw std::runtime_error("share");
      });
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    EXPECT_TRUE(thrown) << throwing;
    std::vector<std::atomic<int>> runs(4);
    pool.Run(4, [&](int share) { ++runs[static_cast<size_t>(share)]; });
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1) << throwing;
  }
}

}  // namespace
