// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/boosting.h"
#include "zentrel/classifiers/progress_bar.h"

// A progress bar and a boosting feedback that show nothing, for runs no
// window watches (the comparison of the classifiers, tests).
class SilentProgress final : public ProgressBar {
 public:
  void SetStep(int) override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Step() override {}
};

class SilentFeedback final : public BoostingFeedback {
 public:
  void TrainingStarted() override {}
  void IterationStarting(int) override {}
  void TrainingAborted(int, double) override {}
};
