// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFont>
#include <QRect>

// Dialog templates measure in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down. This
// converts them to pixels as the platform does.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int baseX, int baseY) : baseX(baseX), baseY(baseY) {}

  int BaseX() const { return baseX; }
  int BaseY() const { return baseY; }
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  QRect ToPixels(int x, int y, int width, int height) const;

 private:
  int baseX;
  int baseY;
};

// The templates' font, "MS Sans Serif" at 8 points, or the system's sans
// serif at 8 points where that font is missing.
QFont DialogFont();
