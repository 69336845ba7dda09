// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QImage>
#include <QLabel>

#include "vorlix/classifiers/boosting_curve.h"
#include "vorlix/ui/core/curve_picture.h"

namespace window {

// The boosting curve as the core draws it, one pixel a pixel, so that the
// screen shows vorlix-batch's "curve FILE.png" exactly. Pressing the left
// button on it and dragging picks an iteration (a scrubber); the plane shows
// that iteration's vote until the button is released.
class CurvePane : public QLabel {
  Q_OBJECT

 public:
  explicit CurvePane(QWidget* parent);

  // Draws this curve (nullptr: none yet) and shows it before returning.
  void ShowCurve(const BoostingCurve* curve);
  QImage Image() const;
  // The iteration the drag is at, or -1.
  int Scrubbed() const { return scrubbed; }

 signals:
  // The drag moved to another iteration.
  void scrubbedTo(int iteration);
  // The button was released: the plane goes back to the final vote.
  void scrubEnded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ScrubAt(int x);
  void Draw();

  CurvePicture picture;
  const BoostingCurve* shown = nullptr;
  int scrubbed = -1;
};

}  // namespace window
