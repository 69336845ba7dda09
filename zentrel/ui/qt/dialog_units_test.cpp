// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/dialog_units.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include "zentrel/ui/qt/window_test_support.h"

namespace {

TEST(DialogUnitsTest, ConvertsAsThePlatformWithRounding) {
  // The base units of "MS Sans Serif" 8 points on a 96 dpi screen.
  const DialogUnits units(6, 13);
  EXPECT_EQ(units.ToPixels(371, 145, 50, 14), QRect(557, 236, 75, 23));
  EXPECT_EQ(units.ToPixelsX(584), 876);
  EXPECT_EQ(units.ToPixelsY(409), 665);
  // 1 * 13 / 8 = 1.625 rounds up; 3 * 6 / 4 = 4.5 rounds away from zero.
  EXPECT_EQ(units.ToPixelsY(1), 2);
  EXPECT_EQ(units.ToPixelsX(3), 5);
}

TEST(DialogUnitsTest, ComeFromTheDialogFontsMetrics) {
  SKIP_WITHOUT_DISPLAY();
  const QFont font = DialogFont();
  EXPECT_EQ(font.pointSize(), 8);
  const DialogUnits units(font);
  const QFontMetrics metrics(font);
  EXPECT_EQ(units.BaseY(), metrics.height());
  EXPECT_GE(units.BaseX(), 3);
  EXPECT_LE(units.BaseX(), 10);
}

}  // namespace
