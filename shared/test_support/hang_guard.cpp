// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/hang_guard.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

// A watcher thread sleeps on `ended` until the destructor sets `done` under `lock`; when `bound`
// passes first, it prints `what` and ends the process with status 1.
HangGuard::HangGuard(std::string what, std::chrono::seconds bound)
    : watcher([this, what = std::move(what), bound] {
        std::unique_lock<std::mutex> hold(lock);
        // The predicate is checked before sleeping, so a `done` set early is not missed.
        if (ended.wait_for(hold, bound, [this] { return done; })) return;
        std::fprintf(stderr, "FAIL: %s did not end within %lld s; the test is ended\n",
                     what.c_str(), static_cast<long long>(bound.count()));
        std::fflush(stderr);
        _exit(1);
      }) {}

HangGuard::~HangGuard() {
  {
    const std::lock_guard<std::mutex> hold(lock);
    done = true;
  }
  ended.notify_one();
  watcher.join();
}
