// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/classifiers/progress_bar.h"
#include "zentrel/ui/core/dialog_surface.h"

// Hands the classifiers' progress on to the dialog's progress bar.
class SurfaceProgress final : public ProgressBar {
 public:
  // Only a reference is kept, so the surface must outlive this object.
  explicit SurfaceProgress(DialogSurface& surface) : surface(surface) {}
  void SetStep(int step) override { surface.SetProgressStep(step); }
  void SetRange(int lower, int upper) override { surface.SetProgressRange(lower, upper); }
  void SetPos(int pos) override { surface.SetProgressPos(pos); }
  void Step() override { surface.StepProgress(); }
  // The surface has defaults for this call and for StopRequested, so a window that overrides
  // neither shows no search progress and never stops a run.
  void ShowSearchProgress(int done, int total) override { surface.ShowSearchProgress(done, total); }
  bool StopRequested() override { return surface.StopRequested(); }

 private:
  DialogSurface& surface;
};
