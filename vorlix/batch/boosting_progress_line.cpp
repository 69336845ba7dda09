// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/boosting_progress_line.h"

#include "shared/progress_text.h"
#include "vorlix/classifiers/plane_boosting.h"

// Keeps a count of trees that a run's start resets and each repaint raises while counting is on,
// and draws it as a bar.
void BoostingProgressLine::RunStarting() {
  counting = true;
  trees = 0;
  line.Show("boosting " + ProgressBarText(trees, MAX_ITERATIONS), true);
}

void BoostingProgressLine::PlaneRepainted() {
  if (!counting) return;
  ++trees;
  // The last tree passes true, so the full bar is drawn at once.
  line.Show("boosting " + ProgressBarText(trees, MAX_ITERATIONS), trees == MAX_ITERATIONS);
}

void BoostingProgressLine::RunEnded() {
  counting = false;
  line.Clear();
}
