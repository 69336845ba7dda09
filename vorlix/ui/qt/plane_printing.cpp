// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/plane_printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

// Fits the plane's picture onto a page and sends it to a printer, through a dialog, directly or by
// way of a preview. All three end in this one painting step, so the preview shows the layout that
// is printed. An empty picture or page paints nothing.
void PaintPlaneOnPage(QPainter& painter, const QRect& page, const QImage& picture) {
  if (picture.isNull() || page.isEmpty()) return;
  // A 584 by 243 picture on a page of 4000 by 6000 becomes 4000 by 1664 and starts (6000 - 1664) /
  // 2 = 2168 below the page's top.
  const QSize fitted = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
  const QRect target(page.topLeft() + QPoint((page.width() - fitted.width()) / 2,
                                              (page.height() - fitted.height()) / 2),
                     fitted);
  // No smoothing: the cells keep their edges and colours.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, picture);
}

namespace {

void PaintOn(QPrinter& printer, const QImage& picture) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  PaintPlaneOnPage(painter, painter.viewport(), picture);
  painter.end();
}

}  // namespace

void PrintPlane(QWidget* parent, const QImage& picture, PrintMode mode) {
  QPrinter printer(QPrinter::HighResolution);
  switch (mode) {
    case PrintMode::WithDialog: {
      QPrintDialog dialog(&printer, parent);
      if (dialog.exec() == QDialog::Accepted) PaintOn(printer, picture);
      break;
    }
    case PrintMode::Direct:
      PaintOn(printer, picture);
      break;
    case PrintMode::Preview: {
      QPrintPreviewDialog preview(&printer, parent);
      // The preview may ask for the page repeatedly. Capturing by reference works because exec
      // returns before the picture goes out of scope.
      QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                       [&picture](QPrinter* shown) { PaintOn(*shown, picture); });
      preview.exec();
      break;
    }
  }
}
