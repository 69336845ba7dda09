// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QElapsedTimer>

class QProgressBar;

// The Data dialog's progress bar as the classifiers drive it: a range, a
// step and a position kept here, and painted at once when the bar's fill
// can have moved, at most about sixty times a second (a later change is
// painted as soon as the run lets the window go). A run steps it once per
// record, a million times for the largest table, so a step that shows
// nothing new costs a counter.
// While a run keeps the event loop waiting, the window is also let repaint
// what was uncovered, about ten times a second; user input waits until the
// run is over (or goes to the run's input gate, which lets Esc through).
class ProgressPainter {
 public:
  // The bar must outlive the painter.
  explicit ProgressPainter(QProgressBar& bar);

  void SetStep(int step);
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  // Past the upper bound the bar starts over from the lower one, as the
  // platform's bar does.
  void Step();
  // The search before an error run's steps: the bar shows `done` of
  // `total` for the while, and the window repaints.
  void ShowSearchProgress(int done, int total);

  int Lower() const { return lower; }
  int Upper() const { return upper; }
  int Pos() const { return pos; }

 private:
  void Paint();
  void ShowOnBar();

  QProgressBar& bar;
  int lower = 0;
  int upper = 100;
  int pos = 0;
  int step = 10;
  int stepsUntilPaint = 1;
  QElapsedTimer sinceEvents;
  QElapsedTimer sincePaint;
  bool latePaintPosted = false;
};
