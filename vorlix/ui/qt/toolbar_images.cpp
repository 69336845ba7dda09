// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/toolbar_images.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// Paints a short text centred on a transparent pixmap to make a button icon, and gathers the
// program icon from one PNG resource per size.
constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;

}  // namespace

QIcon ToolbarImage(const QString& letters) {
  QPixmap image(IMAGE_WIDTH, IMAGE_HEIGHT);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QFont font = painter.font();
  // Two or more letters get the smaller font, since the image is only 16 pixels wide.
  font.setPixelSize(letters.size() > 1 ? 11 : 13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(letters == "?" ? QColor(255, 255, 0) : QColor(0, 0, 0));
  painter.drawText(QRect(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT), Qt::AlignCenter, letters);
  // Painting ends before the icon takes the pixmap.
  painter.end();
  return QIcon(image);
}

QIcon ProgramIcon() {
  // The icon the menu entry shows, at every size it is drawn in.
  QIcon icon;
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/vorlix-%1.png").arg(side), QSize(side, side));
  }
  return icon;
}
