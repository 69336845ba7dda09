// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/curve_picture.h"

#include <algorithm>
#include <cmath>

#include "shared/c_format.h"
#include "vorlix/ui/core/error_figure.h"
#include "vorlix/ui/core/pixel_font.h"

namespace {

// Draws a boosting run's error curves as a chart of fixed size. `TopOf` sets the vertical scale
// and `IterationsShown` the horizontal one; `XOf` and `YOf` turn data into pixels with them, and
// `IterationAt` goes back from a column to an iteration, so it has to follow `XOf`. `Render`
// starts from a blank canvas and later strokes cover earlier ones: grid, axes, legend, marks,
// curves.
constexpr PictureColour WHITE{255, 255, 255};
constexpr PictureColour BLACK{0, 0, 0};
constexpr PictureColour GRID{220, 220, 220};

// The plot's area inside the picture.
constexpr int PLOT_LEFT = 44;
constexpr int PLOT_RIGHT = CURVE_WIDTH - 12;
constexpr int PLOT_TOP = 22;
// The plot covers columns 44 to 388 and rows 22 to 218, that is 344 steps across and 196 down.
constexpr int PLOT_BOTTOM = CURVE_HEIGHT - 22;
// This also keeps the divisor in `XOf` at 9 or more, so a curve of one iteration or none does not
// divide by zero.
constexpr int MIN_ITERATIONS_SHOWN = 10;

int IterationsShown(int count) { return std::max(count, MIN_ITERATIONS_SHOWN); }

// The largest error rounded up to a tenth: the top of the plot.
double TopOf(const std::vector<CurvePoint>& points) {
  double largest = 0;
  for (const CurvePoint& point : points) {
    // `largest` comes first because NaN compares false with it and so never takes its place.
    largest = std::max({largest, point.trainingError, point.testError});
  }
  // The small subtraction keeps 0.30000000000000004 at 3 tenths instead of 4; 0.1234 gives 2, so
  // the top is 0.2. The lower clamp leaves a top of 0.1 when there are no errors, so `YOf` does
  // not divide by zero.
  const double tenths = std::ceil(largest * 10 - 1e-9);
  return std::clamp(tenths, 1.0, 10.0) / 10;
}

}  // namespace

int CurvePicture::XOf(int t, int count) {
  const int shown = IterationsShown(count);
  return PLOT_LEFT + static_cast<int>(static_cast<int64_t>(t) * (PLOT_RIGHT - PLOT_LEFT) /
                                      (shown - 1));
}

int CurvePicture::IterationAt(int x, int count) {
  if (count <= 0) return -1;
  const int shown = IterationsShown(count);
  const int64_t span = PLOT_RIGHT - PLOT_LEFT;
  const int64_t along = std::clamp<int64_t>(x - PLOT_LEFT, 0, span);
  // Adding half the span rounds to the nearest iteration, undoing the truncation in `XOf`: with 5
  // iterations, t = 4 lies at column 196, and (152 * 9 + 172) / 344 gives 4 again.
  const int t = static_cast<int>((along * (shown - 1) + span / 2) / span);
  return std::min(t, count - 1);
}

int CurvePicture::YOf(double error, double top) {
  // NaN and errors beyond the top stay in the plot.
  const double share = std::isnan(error) ? 0 : std::clamp(error / top, 0.0, 1.0);
  return PLOT_BOTTOM - static_cast<int>(std::lround(share * (PLOT_BOTTOM - PLOT_TOP)));
}

void CurvePicture::Render(const BoostingCurve* curve, int marked) {
  canvas.Reset(CURVE_WIDTH, CURVE_HEIGHT, WHITE);
  static const std::vector<CurvePoint> none;
  const std::vector<CurvePoint>& points = curve != nullptr ? curve->Points() : none;
  const int count = static_cast<int>(points.size());
  const double top = TopOf(points);

  // Tenths of the error across, their values on the left.
  const int tenths = static_cast<int>(std::lround(top * 10));
  // Above 50% only even tenths are marked, so a top of 0.7 has its highest line at 60%.
  const int step = tenths > 5 ? 2 : 1;
  for (int tenth = 0; tenth <= tenths; tenth += step) {
    const int y = YOf(tenth / 10.0, top);
    if (tenth > 0) canvas.Line(PLOT_LEFT + 1, y, PLOT_RIGHT, y, GRID);
    const std::string label = ErrorPercentText(tenth / 10.0);
    canvas.Text(PLOT_LEFT - 4 - TextWidth(label), y - GLYPH_HEIGHT / 2, label, BLACK);
  }
  canvas.Line(PLOT_LEFT, PLOT_TOP, PLOT_LEFT, PLOT_BOTTOM, BLACK);
  canvas.Line(PLOT_LEFT, PLOT_BOTTOM, PLOT_RIGHT, PLOT_BOTTOM, BLACK);
  const int shown = IterationsShown(count);
  const std::string last = CFormat("%d", shown - 1);
  canvas.Text(PLOT_LEFT - 2, PLOT_BOTTOM + 4, "0", BLACK);
  canvas.Text(PLOT_RIGHT - TextWidth(last) / 2, PLOT_BOTTOM + 4, last, BLACK);
  const std::string axis = "ITERATION";
  canvas.Text((PLOT_LEFT + PLOT_RIGHT - TextWidth(axis)) / 2, PLOT_BOTTOM + 4, axis, BLACK);

  // The legend above the plot, with the errors after the last iteration.
  const bool tested = curve != nullptr && curve->TestPoints() > 0;
  const std::string trainingLegend =
      count > 0 ? "TRAINING ERROR " + ErrorPercentText(points.back().trainingError)
                : std::string("TRAINING ERROR");
  const std::string testLegend =
      count > 0 ? "TEST ERROR " + TestErrorText(points.back().testError, curve->TestPoints())
                : std::string("TEST ERROR");
  canvas.Fill({PLOT_LEFT, 6, PLOT_LEFT + 10, 13}, CURVE_TRAINING);
  canvas.Text(PLOT_LEFT + 14, 6, trainingLegend, BLACK);
  canvas.Fill({PLOT_LEFT + 150, 6, PLOT_LEFT + 160, 13}, CURVE_TEST);
  canvas.Text(PLOT_LEFT + 164, 6, testLegend, BLACK);

  const int stop = curve != nullptr ? curve->StopIteration() : -1;
  if (stop >= 0) {
    const int x = XOf(stop, count);
    canvas.Line(x, PLOT_TOP, x, PLOT_BOTTOM - 1, CURVE_STOP);
    const std::string mark = CFormat("STOP %d", stop);
    // The label moves to the left of its line when it would pass the picture's edge: "STOP 399" is
    // 47 pixels wide, so at column 388 it starts at 338.
    const int right = x + 3 + TextWidth(mark) <= CURVE_WIDTH ? x + 3 : x - 3 - TextWidth(mark);
    canvas.Text(right, PLOT_TOP + 2, mark, CURVE_STOP);
  }
  // Drawn after the stop, so on the same column the grey covers the red; an iteration outside the
  // curve is ignored.
  if (marked >= 0 && marked < count) {
    const int x = XOf(marked, count);
    canvas.Line(x, PLOT_TOP, x, PLOT_BOTTOM - 1, CURVE_SCRUBBED);
    const std::string mark = CFormat("%d", marked);
    const int right = x + 3 + TextWidth(mark) <= CURVE_WIDTH ? x + 3 : x - 3 - TextWidth(mark);
    canvas.Text(right, PLOT_BOTTOM - GLYPH_HEIGHT - 2, mark, CURVE_SCRUBBED);
  }
  // The test error first, so the training error shows where they meet;
  // without test points there is no test error to draw.
  for (const bool training : {false, true}) {
    if (!training && !tested) continue;
    for (int t = 0; t < count; ++t) {
      const double error = training ? points[static_cast<size_t>(t)].trainingError
                                    : points[static_cast<size_t>(t)].testError;
      // The first iteration has no predecessor and is joined to itself, so a run of one iteration
      // shows as a single pixel.
      const double before = t == 0 ? error
                                   : training ? points[static_cast<size_t>(t - 1)].trainingError
                                              : points[static_cast<size_t>(t - 1)].testError;
      canvas.Line(XOf(std::max(t - 1, 0), count), YOf(before, top), XOf(t, count),
                  YOf(error, top), training ? CURVE_TRAINING : CURVE_TEST);
    }
  }
}
