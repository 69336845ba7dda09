// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/progress_painter.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "shared/qt/run_input_gate.h"

namespace {

// How long a run may keep the window from repainting itself.
constexpr qint64 EVENTS_INTERVAL_MS = 100;
// Shortest time between two paints of the bar.
constexpr qint64 PAINT_INTERVAL_MS = 16;

}  // namespace

ProgressPainter::ProgressPainter(QProgressBar& bar) : bar(bar) {
  bar.setTextVisible(false);
  bar.setRange(lower, upper);
  bar.setValue(pos);
  sinceEvents.start();
  sincePaint.start();
}

void ProgressPainter::SetStep(int newStep) { step = newStep; }

void ProgressPainter::SetRange(int newLower, int newUpper) {
  lower = newLower;
  upper = newUpper;
  pos = std::clamp(pos, lower, std::max(lower, upper));
  Paint();
}

void ProgressPainter::SetPos(int newPos) {
  pos = std::clamp(newPos, lower, std::max(lower, upper));
  Paint();
}

void ProgressPainter::Step() {
  pos += step;
  if (pos > upper) {
    const int span = upper - lower;
    pos = span > 0 ? lower + (pos - upper) % span : lower;
  }
  if (--stepsUntilPaint > 0) return;
  Paint();
}

void ProgressPainter::ShowOnBar() {
  // An empty range draws an empty bar (Qt would draw a busy indicator).
  if (upper > lower) {
    bar.setRange(lower, upper);
    bar.setValue(pos);
  } else {
    bar.setRange(0, 1);
    bar.setValue(0);
  }
}

void ProgressPainter::Paint() {
  if (sincePaint.elapsed() >= PAINT_INTERVAL_MS) {
    ShowOnBar();
    sincePaint.restart();
  } else if (!latePaintPosted) {
    latePaintPosted = true;
    QTimer::singleShot(0, &bar, [this] {
      latePaintPosted = false;
      ShowOnBar();
    });
  }
  // Steps that cannot move the fill by a pixel are only counted.
  const int span = std::max(1, upper - lower);
  const int pixels = std::max(1, bar.width());
  stepsUntilPaint = std::max(1, span / pixels / std::max(1, step));
  if (sinceEvents.elapsed() >= EVENTS_INTERVAL_MS) {
    LetWindowRepaint();
    sinceEvents.restart();
  }
}

void ProgressPainter::ShowSearchProgress(int done, int total) {
  if (total > 0) {
    bar.setRange(0, total);
    bar.setValue(std::clamp(done, 0, total));
  }
  LetWindowRepaint();
  sinceEvents.restart();
}
