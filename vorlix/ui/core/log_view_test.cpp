// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/log_view.h"

#include <gtest/gtest.h>

#include "vorlix/tests/recording_surface.h"

namespace {

// Checks the order of log entries and what reaches the surface, with a log view and after its end.
TEST(LogViewTest, NewestEntryGoesOnTop) {
  RecordingSurface surface;
  CLogView logView(surface);
  WriteLog("A");
  WriteLog("B\r\n");
  // B brings a line break of its own and gets another, hence the empty line.
  EXPECT_EQ(logView.LogText(), "B\r\n\r\nA\r\n");
  EXPECT_EQ(surface.logText, logView.LogText());
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"log shown", "log shown"}));
}

TEST(LogViewTest, WithoutALogViewNothingHappens) {
  RecordingSurface surface;
  { CLogView logView(surface); }
  // The view's destructor has cleared the pointer.
  EXPECT_EQ(theLogView, nullptr);
  WriteLog("lost");
  EXPECT_TRUE(surface.calls.size() == 0);
}

}  // namespace
