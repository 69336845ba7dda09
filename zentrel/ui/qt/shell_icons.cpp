#include "zentrel/ui/qt/shell_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap GlyphPixmap(const QSize& size, const QString& glyph, const QColor& color,
                    const QColor& background, int pixelSize) {
  QPixmap pixmap(size);
  pixmap.fill(background);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font;
  font.setBold(true);
  font.setPixelSize(pixelSize);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
  return pixmap;
}

}  // namespace

QIcon ZentrelIcon() {
  QIcon icon;
  for (const int side : {16, 32, 48}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1.0, side - 1.0), side / 6.0, side / 6.0);
    painter.end();
    const QPixmap letter =
        GlyphPixmap(QSize(side, side), QStringLiteral("Z"), Qt::white, Qt::transparent, side * 3 / 4);
    QPainter over(&pixmap);
    over.drawPixmap(0, 0, letter);
    over.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ToolbarGlyph(const QString& glyph, const QColor& color) {
  return QIcon(GlyphPixmap(QSize(16, 15), glyph, color, Qt::transparent, 13));
}
