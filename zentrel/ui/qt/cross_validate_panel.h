// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "shared/local_clock.h"
#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/ui/qt/worker_run.h"

class CDataDlg;
class CResultTable;
class CTableWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The Cross-validate part of the Compare All window: folds, repeats and
// seed, a progress bar and Stop, and the result's table. The run works on
// a copy of the records on a thread of its own, so the dialog keeps
// working meanwhile; the panel's own calls all come on the window's thread.
class CCrossValidatePanel final : public QWidget {
  Q_OBJECT

 public:
  // The dialog and the clock (the seed's, when none is typed) must outlive
  // the panel.
  CCrossValidatePanel(const CDataDlg& core, const LocalClock& clock, QWidget* parent);
  // Stops a run that goes on and waits for its thread.
  ~CCrossValidatePanel() override;

  // Called on the run's thread after each training with how many are done;
  // tests stop or hold the run from it. May call RequestStop.
  void SetStepHook(std::function<void(int done)> hook) { run->SetStepHook(std::move(hook)); }
  // Safe from any thread.
  void RequestStop() { run->RequestStop(); }

  bool Running() const { return run->Running(); }
  QSpinBox* FoldsField() const { return folds; }
  QSpinBox* RepeatsField() const { return repeats; }
  QLineEdit* SeedField() const { return seed; }
  QPushButton* StartButton() const { return start; }
  QPushButton* StopButton() const { return stopButton; }
  QProgressBar* Progress() const { return progress; }
  QLabel* Title() const { return title; }
  CResultTable* Table() const { return table; }

 private:
  void Start();
  void Finished(const CrossValidationResult& result);

  const CDataDlg& core;
  const LocalClock& clock;
  QSpinBox* folds = nullptr;
  QSpinBox* repeats = nullptr;
  QLineEdit* seed = nullptr;
  QPushButton* start = nullptr;
  QPushButton* stopButton = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* title = nullptr;
  CResultTable* table = nullptr;
  std::unique_ptr<CWorkerRun> run;
};
