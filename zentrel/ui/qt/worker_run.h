// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

#include "zentrel/classifiers/cross_validation.h"

class QProgressBar;

// One long run at a time on a thread of its own, so the window it belongs
// to keeps working: its progress shown on a bar, a flag it looks at to
// stop. Start, Running and the end's call come on the window's thread;
// RequestStop is safe from any thread.
class CWorkerRun {
 public:
  // What the run does on its thread; it returns what is then done on the
  // window's thread with its result.
  using Work = std::function<std::function<void()>(CrossValidationWatcher& watcher)>;

  // `owner` (whose thread the end runs on) and `bar` must outlive the run.
  CWorkerRun(QObject& owner, QProgressBar& bar) : owner(owner), bar(bar) {}
  // Stops a run that goes on and waits for its thread.
  ~CWorkerRun();
  CWorkerRun(const CWorkerRun&) = delete;
  CWorkerRun& operator=(const CWorkerRun&) = delete;

  // Nothing when a run goes on already.
  void Start(Work work);
  bool Running() const { return worker.joinable(); }
  void RequestStop() { stop = true; }
  // Called on the run's thread after each training with how many are done;
  // tests stop or hold the run from it. May call RequestStop.
  void SetStepHook(std::function<void(int done)> hook) { stepHook = std::move(hook); }

 private:
  class Watcher;

  QObject& owner;
  QProgressBar& bar;
  std::function<void(int)> stepHook;
  std::atomic<bool> stop{false};
  std::thread worker;
};
