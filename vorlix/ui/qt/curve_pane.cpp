// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/curve_pane.h"

#include <QPixmap>

namespace window {

CurvePane::CurvePane(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFixedSize(CURVE_WIDTH, CURVE_HEIGHT);
  ShowCurve(nullptr);
}

QImage CurvePane::Image() const {
  return QImage(picture.Pixels().data(), picture.Width(), picture.Height(),
                picture.Width() * PICTURE_BYTES_PER_PIXEL, QImage::Format_RGBX8888)
      .copy();
}

void CurvePane::ShowCurve(const BoostingCurve* curve) {
  picture.Render(curve);
  QPixmap pixmap = QPixmap::fromImage(Image());
  // One picture pixel a widget pixel, on a scaled screen too.
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  setPixmap(pixmap);
  // A run holds the event loop: the pane is painted now.
  if (isVisible()) repaint();
}

}  // namespace window
