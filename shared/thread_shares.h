// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// WebAssembly built without its thread support (a page that is not
// cross-origin isolated can have no threads) runs every share in turn.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define WORKBENCH_NO_THREADS 1
#endif

#ifndef WORKBENCH_NO_THREADS
#include <system_error>
#include <thread>
#include <vector>
#endif

// How many threads the machine runs at once, at least 1.
inline int MachineThreads() {
#ifdef WORKBENCH_NO_THREADS
  return 1;
#else
  const unsigned count = std::thread::hardware_concurrency();
  return count == 0 ? 1 : static_cast<int>(count);
#endif
}

// Runs work(0) .. work(shareCount - 1) and returns when all are done: share
// 0 on the calling thread, each other share on a thread of its own, or on
// the calling thread too when the system has no thread to give (creating
// one failed). The shares must write nothing that another share reads or
// writes, so that where a share runs changes nothing of the result.
template <typename Work>
void RunShares(int shareCount, const Work& work) {
#ifdef WORKBENCH_NO_THREADS
  for (int share = 0; share < shareCount; ++share) work(share);
#else
  std::vector<std::jthread> workers;
  for (int share = 1; share < shareCount; ++share) {
    try {
      workers.emplace_back(work, share);
    } catch (const std::system_error&) {
      work(share);
    }
  }
  work(0);
#endif
}  // the workers join as they go
