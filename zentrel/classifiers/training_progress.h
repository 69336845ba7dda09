// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/progress_bar.h"

// A run of trainings, one after the other, told to a CrossValidationWatcher
// in PROGRESS_UNITS_PER_TRAINING units a training, and the classifiers'
// progress and feedback that tell it their steps and ask it whether to stop.

// Tells the watcher the parts of the training that goes on.
class TrainingProgress {
 public:
  TrainingProgress(CrossValidationWatcher& watcher, int trainings)
      : watcher(watcher), total(trainings * PROGRESS_UNITS_PER_TRAINING) {}
  // `part` of PROGRESS_UNITS_PER_TRAINING of the current training is done.
  void Part(int part) {
    const int done = index * PROGRESS_UNITS_PER_TRAINING + part;
    if (done > told) watcher.Progress(told = done, total);
  }
  void TrainingDone() {
    Part(PROGRESS_UNITS_PER_TRAINING);
    ++index;
  }
  bool StopRequested() { return watcher.StopRequested(); }

 private:
  CrossValidationWatcher& watcher;
  const int total;
  int index = 0;
  int told = 0;
};

// Of a training: the search or the trees up to this share, the fold's records after.
constexpr int kTrainingShare = 80;

// The classifiers' own steps tell the progress and ask whether to stop, so
// a long training ends at its next step.
class WatcherProgress final : public ProgressBar {
 public:
  explicit WatcherProgress(TrainingProgress& progress) : progress(progress) {}
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
  void ShowSearchProgress(int done, int total) override {
    if (total > 0) progress.Part(static_cast<int>(static_cast<long long>(kTrainingShare) * done / total));
  }
  bool StopRequested() override { return progress.StopRequested(); }
  bool TrainingGoesOn(int done, int total) override {
    ShowSearchProgress(done, total);
    return !progress.StopRequested();
  }

 private:
  TrainingProgress& progress;
};

class WatcherFeedback final : public BoostingFeedback {
 public:
  explicit WatcherFeedback(TrainingProgress& progress) : progress(progress) {}
  void TrainingStarted() override {}
  void IterationStarting(int c) override { progress.Part(kTrainingShare * c / BOOSTING_TREES); }
  bool TreeLevelGrown(int c, int levelsGrown) override {
    progress.Part(kTrainingShare * (c * TREE_LEVELS + levelsGrown) / (BOOSTING_TREES * TREE_LEVELS));
    return !progress.StopRequested();
  }
  void TrainingAborted(int, double) override {}
  bool StopRequested() override { return progress.StopRequested(); }

 private:
  TrainingProgress& progress;
};
