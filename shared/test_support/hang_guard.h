// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A bound on a part of a test that must end: one that has not ended when
// the bound is reached ends the test process as a failure, with a line
// saying what hung, whatever it waits for (an event loop, a read, a lock),
// rather than leaving the suite waiting. Only a hang meets the bound: a
// test never depends on it to pass.
class HangGuard {
 public:
  HangGuard(std::string what, std::chrono::seconds bound);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::thread watcher;
};
