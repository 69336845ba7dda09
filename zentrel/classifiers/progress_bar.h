// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The feedback of a long classifier run, as a progress bar takes it.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  virtual void SetStep(int step) = 0;
  // The upper bound travels in 16 bits, as the bar's range message carries it.
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void Step() = 0;
  // Work that runs before the bar's own steps (the one-neighbour search of
  // an error run): `done` of `total` finished. Called on the thread that
  // runs the command, at least every SEARCH_PROGRESS_INTERVAL_MS.
  virtual void ShowSearchProgress(int /*done*/, int /*total*/) {}
  // True once the user asked the run to stop. Runs check it between their
  // steps and return early; what they built is then thrown away.
  virtual bool StopRequested() { return false; }
  // A training's own steps (the levels of a tree): `done` of `total`
  // finished. False ends the training early, and what it built is thrown
  // away; shows nothing where the bar's steps are all that is shown.
  virtual bool TrainingGoesOn(int /*done*/, int /*total*/) { return true; }
};

// Longest time a long search goes without telling its progress.
inline constexpr int SEARCH_PROGRESS_INTERVAL_MS = 50;

// Step 1, range 0 .. count with the count cut to 16 bits, position 0: the
// start of a run that steps once per record.
inline void StartPerRecordProgress(ProgressBar& progress, int recordCount) {
  progress.SetStep(1);
  progress.SetRange(0, recordCount & 0xFFFF);
  progress.SetPos(0);
}
