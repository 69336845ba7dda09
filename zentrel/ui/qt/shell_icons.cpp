// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/shell_icons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// Makes the shell's icons in two ways: toolbar faces are painted here from a glyph, while the
// program icon gathers PNG resources, one per size. Both need a running GUI application.
QPixmap GlyphPixmap(const QSize& size, const QString& glyph, const QColor& color,
                    const QColor& background, int pixelSize) {
  QPixmap pixmap(size);
  // A new QPixmap holds undefined pixels, so it must be filled before anything is painted;
  // ToolbarGlyph's transparent fill leaves only the glyph visible.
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
  // The icon the menu entry shows, at every size it is drawn in.
  QIcon icon;
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/zentrel-%1.png").arg(side), QSize(side, side));
  }
  return icon;
}

QIcon ToolbarGlyph(const QString& glyph, const QColor& color) {
  return QIcon(GlyphPixmap(QSize(16, 15), glyph, color, Qt::transparent, 13));
}
