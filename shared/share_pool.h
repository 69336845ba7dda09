// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "shared/thread_shares.h"

#ifndef WORKBENCH_NO_THREADS
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#endif

// Runs shares of work as RunShares does, on threads started once and kept,
// asleep, for the pool's next run: a computation of many short passes then
// pays for its threads once, not once a pass. The threads are joined when
// the pool is destroyed. A run from within one of the pool's own shares
// runs its shares in turn on the thread that asks, so a share never waits
// on a thread that waits on it. What a share throws is thrown by the run,
// once every share taken is done.
class SharePool {
 public:
  SharePool(const SharePool&) = delete;
  SharePool& operator=(const SharePool&) = delete;

#ifdef WORKBENCH_NO_THREADS
  // Without threads every run's shares run in turn on the caller.
  explicit SharePool(int) {}
  ~SharePool() = default;
  template <typename Work>
  void Run(int shareCount, const Work& work) {
    RunShares(shareCount, work);
  }
  int StartedThreads() const { return 0; }
#else
  // At most `maxThreads` threads run a run's shares, the caller's included.
  explicit SharePool(int maxThreads) : maxWorkers(maxThreads > 1 ? maxThreads - 1 : 0) {}
  ~SharePool() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
  }

  // Runs work(0) .. work(shareCount - 1) and returns when all are done,
  // share 0 on the calling thread. The shares must write nothing that
  // another share reads or writes. Callers on different threads take turns.
  template <typename Work>
  void Run(int shareCount, const Work& work) {
    if (shareCount <= 1 || runningHere == this || maxWorkers == 0) {
      for (int share = 0; share < shareCount; ++share) work(share);
      return;
    }
    std::lock_guard turn(runTurn);
    // Ends the run even when a share of the caller's throws: no worker may
    // still read `work` once this returns.
    struct RunEnd {
      SharePool& pool;
      const SharePool* outer;
      bool finished = false;
      std::exception_ptr Finish() {
        finished = true;
        runningHere = outer;
        return pool.FinishRun();
      }
      ~RunEnd() {
        if (!finished) Finish();
      }
    } end{*this, runningHere};
    runningHere = this;
    {
      std::lock_guard lock(mutex);
      StartWorkers(shareCount - 1);
      call = [](const void* context, int share) { (*static_cast<const Work*>(context))(share); };
      context = &work;
      nextShare = 1;
      sharesInRun = shareCount;
      unfinished = shareCount - 1;
    }
    wake.notify_all();
    work(0);
    // Shares no worker has taken yet are the caller's too.
    std::unique_lock lock(mutex);
    while (nextShare < sharesInRun) {
      const int share = nextShare++;
      --unfinished;  // the caller waits on no one for its own
      lock.unlock();
      work(share);
      lock.lock();
    }
    lock.unlock();
    // What a worker's share threw is thrown here, on the caller's thread.
    if (const std::exception_ptr failure = end.Finish()) std::rethrow_exception(failure);
  }

  // Threads started so far, the caller's not counted.
  int StartedThreads() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(workers.size());
  }

 private:
  // Called with the mutex held. When the system gives no further thread,
  // the threads there are (or the caller alone) take every share.
  void StartWorkers(int wanted) {
    const size_t target = static_cast<size_t>(std::min(wanted, maxWorkers));
    while (workers.size() < target && !noMoreThreads) {
      try {
        workers.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        noMoreThreads = true;
      }
    }
  }

  // Withdraws the shares no thread has taken, waits for those taken, and
  // gives what the first of them to fail threw.
  std::exception_ptr FinishRun() {
    std::unique_lock lock(mutex);
    unfinished -= sharesInRun - nextShare;
    nextShare = sharesInRun;
    finished.wait(lock, [&] { return unfinished == 0; });
    nextShare = sharesInRun = 0;
    context = nullptr;
    return std::exchange(workerFailure, nullptr);
  }

  void Serve() {
    runningHere = this;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || nextShare < sharesInRun; });
      if (stopping) return;
      const int share = nextShare++;
      void (*const run)(const void*, int) = call;
      const void* const runContext = context;
      lock.unlock();
      std::exception_ptr failure;
      try {
        run(runContext, share);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure && !workerFailure) workerFailure = failure;
      if (--unfinished == 0) finished.notify_all();
    }
  }

  // The pool whose share this thread runs now, or whose run it waits on.
  static inline thread_local const SharePool* runningHere = nullptr;

  const int maxWorkers;
  std::mutex runTurn;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::vector<std::thread> workers;
  bool noMoreThreads = false;
  bool stopping = false;
  // The run under way: its work, the next share not yet taken, and the
  // shares not yet done (share 0 not counted).
  void (*call)(const void*, int) = nullptr;
  const void* context = nullptr;
  int nextShare = 0;
  int sharesInRun = 0;
  int unfinished = 0;
  std::exception_ptr workerFailure;
#endif
};
