// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "zentrel/ui/qt/worker_run.h"

class QProgressBar;
class QPushButton;

// The Compare All window's progress bar and Stop, over the comparison's
// run on a thread of its own.
class CCompareRunBar final : public QWidget {
  Q_OBJECT

 public:
  explicit CCompareRunBar(QWidget* parent);
  // Stops a run that goes on and waits for its thread.
  ~CCompareRunBar() override;

  // Starts `work` (see CWorkerRun) with Stop enabled until it ends.
  void Start(CWorkerRun::Work work);
  bool Running() const { return run->Running(); }
  void SetStepHook(std::function<void(int done)> hook) { run->SetStepHook(std::move(hook)); }
  QProgressBar* Progress() const { return progress; }
  QPushButton* StopButton() const { return stopButton; }

 private:
  QProgressBar* progress = nullptr;
  QPushButton* stopButton = nullptr;
  std::unique_ptr<CWorkerRun> run;
};
