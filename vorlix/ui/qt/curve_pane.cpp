// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/curve_pane.h"

#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

namespace window {

CurvePane::CurvePane(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFixedSize(CURVE_WIDTH, CURVE_HEIGHT);
  setToolTip("Drag along the curve to see the vote after each iteration on the plane");
  ShowCurve(nullptr);
}

QImage CurvePane::Image() const {
  return QImage(picture.Pixels().data(), picture.Width(), picture.Height(),
                picture.Width() * PICTURE_BYTES_PER_PIXEL, QImage::Format_RGBX8888)
      .copy();
}

void CurvePane::ShowCurve(const BoostingCurve* curve) {
  shown = curve;
  // A new run ends a drag over the old one.
  if (scrubbed >= 0) {
    scrubbed = -1;
    emit scrubEnded();
  }
  Draw();
}

void CurvePane::Draw() {
  picture.Render(shown, scrubbed);
  QPixmap pixmap = QPixmap::fromImage(Image());
  // One picture pixel a widget pixel, on a scaled screen too.
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  setPixmap(pixmap);
  // A run holds the event loop: the pane is painted now.
  if (isVisible()) repaint();
}

void CurvePane::ScrubAt(int x) {
  // Only a finished run's votes can be shown.
  if (shown == nullptr || shown->StopIteration() < 0) return;
  const int iteration =
      CurvePicture::IterationAt(x, static_cast<int>(shown->Points().size()));
  if (iteration < 0 || iteration == scrubbed) return;
  scrubbed = iteration;
  Draw();
  emit scrubbedTo(iteration);
}

void CurvePane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ScrubAt(static_cast<int>(std::floor(event->position().x())));
  QLabel::mousePressEvent(event);
}

void CurvePane::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) ScrubAt(static_cast<int>(std::floor(event->position().x())));
  QLabel::mouseMoveEvent(event);
}

void CurvePane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && scrubbed >= 0) {
    scrubbed = -1;
    Draw();
    emit scrubEnded();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace window
