#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Runs work(0) .. work(shareCount - 1) and returns when all are done: share
// 0 on the calling thread, each other share on a thread of its own, or on
// the calling thread too when the system has no thread to give (creating
// one failed). The shares must write nothing that another share reads or
// writes, so that where a share runs changes nothing of the result.
template <typename Work>
void RunShares(int shareCount, const Work& work) {
  std::vector<std::jthread> workers;
  for (int share = 1; share < shareCount; ++share) {
    try {
      workers.emplace_back(work, share);
    } catch (const std::system_error&) {
      work(share);
    }
  }
  work(0);
}  // the workers join as they go
