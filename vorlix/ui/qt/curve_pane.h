// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QImage>
#include <QLabel>

#include "vorlix/classifiers/boosting_curve.h"
#include "vorlix/ui/core/curve_picture.h"

namespace window {

// The boosting curve as the core draws it, one pixel a pixel, so that the
// screen shows vorlix-batch's "curve FILE.png" exactly.
class CurvePane : public QLabel {
  Q_OBJECT

 public:
  explicit CurvePane(QWidget* parent);

  // Draws this curve (nullptr: none yet) and shows it before returning.
  void ShowCurve(const BoostingCurve* curve);
  QImage Image() const;

 private:
  CurvePicture picture;
};

}  // namespace window
