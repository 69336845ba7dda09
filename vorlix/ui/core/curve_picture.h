// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

#include "vorlix/classifiers/boosting_curve.h"
#include "vorlix/ui/core/pixel_canvas.h"

// The picture's size, in pixels, in the window and in vorlix-batch's file.
constexpr int CURVE_WIDTH = 400;
constexpr int CURVE_HEIGHT = 240;

// The colours of the two errors' lines and of the stop's mark.
constexpr PictureColour CURVE_TRAINING{0, 150, 0};
constexpr PictureColour CURVE_TEST{0, 0, 230};
constexpr PictureColour CURVE_STOP{220, 0, 0};
// The mark of the iteration whose vote a drag along the curve shows.
constexpr PictureColour CURVE_SCRUBBED{120, 120, 120};

// A boosting run's training and test error after each iteration, as a plot:
// iterations from 0 along the bottom (at least ten wide), the errors up the
// left side (from 0 to the largest, rounded up to a tenth), and, once the run
// is over, a red line at the iteration where it stopped. No curve, or one of
// no iterations, leaves the axes alone. A `marked` iteration (from 0) gets a
// grey line of its own.
class CurvePicture {
 public:
  void Render(const BoostingCurve* curve, int marked = -1);

  int Width() const { return canvas.Width(); }
  int Height() const { return canvas.Height(); }
  const std::vector<uint8_t>& Pixels() const { return canvas.Pixels(); }
  PictureColour At(int x, int y) const { return canvas.At(x, y); }

  // Where iteration t (from 0) of `count` and an error lie in the plot.
  static int XOf(int t, int count);
  static int YOf(double error, double top);
  // The iteration of `count` nearest to picture column x, clamped to the
  // curve's; -1 for none.
  static int IterationAt(int x, int count);

 private:
  PixelCanvas canvas;
};
