// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/worker_run.h"

#include <QProgressBar>

// Tells the bar on the window's thread how far the run is; asks the run's
// flag whether to stop.
class CWorkerRun::Watcher final : public CrossValidationWatcher {
 public:
  explicit Watcher(CWorkerRun& run) : run(run) {}
  void Progress(int done, int total) override {
    if (run.stepHook && done % PROGRESS_UNITS_PER_TRAINING == 0) {
      run.stepHook(done / PROGRESS_UNITS_PER_TRAINING);
    }
    // The bar moves by a hundredth at least, so the window is not flooded.
    if (done < total && done - shown < total / 100) return;
    shown = done;
    QMetaObject::invokeMethod(
        &run.bar,
        [bar = &run.bar, done, total] {
          bar->setRange(0, total);
          bar->setValue(done);
        },
        Qt::QueuedConnection);
  }
  bool StopRequested() override { return run.stop; }

 private:
  CWorkerRun& run;
  int shown = 0;
};

CWorkerRun::~CWorkerRun() {
  stop = true;
  if (worker.joinable()) worker.join();
}

void CWorkerRun::Start(Work work) {
  if (worker.joinable()) return;
  stop = false;
  bar.setRange(0, 1);
  bar.setValue(0);
  worker = std::thread([this, work = std::move(work)] {
    Watcher watcher(*this);
    std::function<void()> finish = work(watcher);
    QMetaObject::invokeMethod(
        &owner,
        [this, finish = std::move(finish)] {
          if (worker.joinable()) worker.join();
          finish();
        },
        Qt::QueuedConnection);
  });
}
