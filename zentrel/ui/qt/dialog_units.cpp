// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

namespace {

// Turns dialog-template coordinates into pixels. The constructor measures a font once into two
// base units, the conversions scale by them with rounding, and DialogFont picks the font to
// measure, falling back to the system's own.
constexpr const char* TEMPLATE_FONT = "MS Sans Serif";
constexpr int TEMPLATE_POINT_SIZE = 8;

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
  // Widened before multiplying, so the product of two ints cannot overflow.
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The platform's average width: the extent of the 52 letters, halved
  // twice with rounding.
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Both divisions drop fractions: letters 312 wide give 312 / 26 = 12, then (12 + 1) / 2 = 6.
  baseX = (letters / 26 + 1) / 2;
  baseY = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, baseX, 4); }

int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, baseY, 8); }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

QFont DialogFont() {
  QFont font(QString::fromLatin1(TEMPLATE_FONT), TEMPLATE_POINT_SIZE);
  // QFont holds the family asked for; QFontInfo tells which one was really matched, which reveals
  // a substitute.
  if (QFontInfo(font).family().compare(QString::fromLatin1(TEMPLATE_FONT), Qt::CaseInsensitive) ==
      0) {
    return font;
  }
  QFont sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  sans.setStyleHint(QFont::SansSerif);
  sans.setPointSize(TEMPLATE_POINT_SIZE);
  return sans;
}
