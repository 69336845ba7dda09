// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/compare_run_bar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

// Joins a progress bar and a Stop button to one worker run; the run is handed the bar, and Stop
// only asks it to end.
CCompareRunBar::CCompareRunBar(QWidget* parent) : QWidget(parent) {
  progress = new QProgressBar(this);
  progress->setValue(0);
  stopButton = new QPushButton(QStringLiteral("Stop"), this);
  stopButton->setAutoDefault(false);
  stopButton->setEnabled(false);
  run = std::make_unique<CWorkerRun>(*this, *progress);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(progress, 1);
  layout->addWidget(stopButton);
  connect(stopButton, &QPushButton::clicked, this, [this] { run->RequestStop(); });
}

CCompareRunBar::~CCompareRunBar() = default;

void CCompareRunBar::Start(CWorkerRun::Work work) {
  // A start during a run is dropped, and its work is never called.
  if (run->Running()) return;
  stopButton->setEnabled(true);
  run->Start([this, work = std::move(work)](CrossValidationWatcher& watcher) {
    std::function<void()> finish = work(watcher);
    // Widgets belong to the GUI thread, so the button changes in this returned step, not beside
    // the work.
    return std::function<void()>([this, finish = std::move(finish)] {
      stopButton->setEnabled(false);
      finish();
    });
  });
}
