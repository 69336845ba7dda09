#include "vorlix/ui/qt/toolbar_images.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "vorlix/ui/core/plane_picture.h"

namespace {

constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;

QColor Colour(PictureColour c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

QIcon ToolbarImage(const QString& letters) {
  QPixmap image(IMAGE_WIDTH, IMAGE_HEIGHT);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QFont font = painter.font();
  font.setPixelSize(letters.size() > 1 ? 11 : 13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(letters == "?" ? QColor(255, 255, 0) : QColor(0, 0, 0));
  painter.drawText(QRect(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT), Qt::AlignCenter, letters);
  painter.end();
  return QIcon(image);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int side : {16, 32, 48}) {
    QPixmap image(side, side);
    QPainter painter(&image);
    painter.fillRect(0, 0, side / 2, side, Colour(CellColour(1)));
    painter.fillRect(side / 2, 0, side - side / 2, side, Colour(CellColour(2)));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = side / 8.0;
    painter.setPen(QPen(Colour(MarkerColour(1)), side / 16.0));
    painter.drawEllipse(QPointF(side * 0.25, side * 0.4), radius, radius);
    painter.setPen(QPen(Colour(MarkerColour(2)), side / 16.0));
    painter.drawEllipse(QPointF(side * 0.75, side * 0.6), radius, radius);
    painter.end();
    icon.addPixmap(image);
  }
  return icon;
}
