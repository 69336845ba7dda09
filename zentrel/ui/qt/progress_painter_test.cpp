// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/progress_painter.h"

#include <QProgressBar>
#include <QTest>

#include "zentrel/ui/qt/window_test_support.h"

namespace {

TEST(DialogProgressTest, StepsWrapPastTheEndAndAnEmptyRangeDrawsAnEmptyBar) {
  SKIP_WITHOUT_DISPLAY();
  QProgressBar bar;
  bar.resize(300, 20);
  ProgressPainter progress(bar);
  progress.SetStep(1);
  progress.SetRange(0, 10);
  progress.SetPos(0);
  for (int i = 0; i < 10; ++i) progress.Step();
  EXPECT_EQ(progress.Pos(), 10);
  progress.Step();
  progress.Step();
  // Past the upper bound the bar starts over, as the platform's does.
  EXPECT_EQ(progress.Pos(), 2);
  progress.SetPos(50);
  EXPECT_EQ(progress.Pos(), 10);

  // 65536 records cut to 16 bits give the range 0 .. 0.
  progress.SetRange(0, 0);
  progress.Step();
  QTest::qWait(20);
  Settle();
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 1);
  EXPECT_EQ(bar.value(), 0);
}

TEST(DialogProgressTest, TheBarShowsTheLastPositionToAPixelOnceTheRunIsOver) {
  SKIP_WITHOUT_DISPLAY();
  QProgressBar bar;
  bar.resize(300, 20);
  ProgressPainter progress(bar);
  progress.SetStep(1);
  progress.SetRange(0, 60000);
  progress.SetPos(0);
  for (int i = 0; i < 59999; ++i) progress.Step();
  Settle();
  EXPECT_EQ(bar.maximum(), 60000);
  // Steps within the last pixel of fill need not be painted.
  EXPECT_LE(bar.value(), 59999);
  EXPECT_GE(bar.value(), 59999 - 60000 / bar.width());
}

}  // namespace
