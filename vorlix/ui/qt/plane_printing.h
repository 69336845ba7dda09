// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QImage>

class QPainter;
class QRect;
class QWidget;

enum class PrintMode {
  WithDialog,  // the print dialog first
  Direct,      // straight to the default printer
  Preview,     // the print preview window
};

// Prints the plane's picture on one page, as large as the page allows
// without changing its proportions, each plane pixel a sharp square.
void PrintPlane(QWidget* parent, const QImage& picture, PrintMode mode);

// Paints the picture into the page rectangle, centred, scaled to fit.
void PaintPlaneOnPage(QPainter& painter, const QRect& page, const QImage& picture);
