// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/tree_picture.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "shared/file_replacement.h"
#include "zentrel/data/text_charset.h"

namespace {

QColor ColourOf(uint32_t rgb) { return QColor::fromRgb(rgb & 0xFFFFFFu); }

// Unhinted and without subpixel colours, so that a picture painted on the
// offscreen platform and one painted under a display agree.
QFont TreeFont(double pixelSize, bool bold) {
  QFont font(QString::fromLatin1(TREE_FONT_FAMILY));
  font.setPixelSize(static_cast<int>(pixelSize));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias |
                                                          QFont::NoSubpixelAntialias));
  return font;
}

}  // namespace

void PaintTreeDrawing(QPainter& painter, const TreeDrawing& drawing, const QRectF& visible) {
  // Generous margins: outlines, line caps and glyphs reach past the points.
  const QRectF shown = visible.adjusted(-8, -20, 8, 20);
  const auto outside = [&](const QRectF& box) {
    return !visible.isEmpty() && !shown.intersects(box);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, drawing.width, drawing.height), Qt::white);
  for (const DrawnLine& line : drawing.lines) {
    const QRectF span = QRectF(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2)).normalized();
    if (outside(span.adjusted(-line.width, -line.width, line.width, line.width))) continue;
    painter.setPen(QPen(ColourOf(line.colour), line.width));
    painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
  }
  for (const DrawnRect& rect : drawing.rects) {
    if (outside(QRectF(rect.x, rect.y, rect.width, rect.height))) continue;
    painter.setBrush(ColourOf(rect.fill));
    if (rect.strokeWidth > 0) {
      painter.setPen(QPen(ColourOf(rect.stroke), rect.strokeWidth));
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.drawRect(QRectF(rect.x, rect.y, rect.width, rect.height));
  }
  for (const DrawnText& text : drawing.texts) {
    // No text runs further than a box is wide.
    if (outside(QRectF(text.x, text.y - text.pixelSize, 400, text.pixelSize * 1.5))) continue;
    painter.setFont(TreeFont(text.pixelSize, text.bold));
    painter.setPen(ColourOf(text.colour));
    painter.drawText(QPointF(text.x, text.y),
                     QString::fromStdString(TextAsUtf8(text.text, drawing.utf8)));
  }
  painter.restore();
}

QImage TreePictureImage(const TreeDrawing& drawing) {
  const double pixels = std::max(1.0, drawing.width * drawing.height);
  const double scale = std::min(1.0, std::sqrt(TREE_PICTURE_MAX_PIXELS / pixels));
  QImage image(std::max(1, static_cast<int>(std::ceil(drawing.width * scale))),
               std::max(1, static_cast<int>(std::ceil(drawing.height * scale))),
               QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale, scale);
  PaintTreeDrawing(painter, drawing);
  return image;
}

bool SaveTreePicture(const TreeDrawing& drawing, const std::string& path) {
  if (QGuiApplication::instance() == nullptr) {
    // The platform's notes (no runtime folder, and the like) are no
    // business of the batch tool's standard error.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 3;
    static char name[] = "zentrel-batch";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    // Made once and kept for the process: the toolkit cannot start a second
    // application object after the first has gone, and a session may write
    // several pictures.
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    static_cast<void>(application);
  }
  // errno tells the caller why the file could not be written, and only that:
  // the toolkit leaves it as it pleases.
  const QImage image = TreePictureImage(drawing);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    errno = 0;
    return false;
  }
  errno = 0;
  return ReplaceFileContents(path, {std::string_view(bytes.constData(),
                                                     static_cast<size_t>(bytes.size()))});
}
