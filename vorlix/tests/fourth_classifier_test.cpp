// SPDX-License-Identifier: BSD-3-Clause
// A fourth classifier through one file (majority_classifier.cpp) and one row:
// the workbench runs and logs it, the batch tool takes its word and lists it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "shared/local_clock.h"
#include "shared/test_support/test_files.h"
#include "shared/text_file.h"
#include "vorlix/batch/batch_arguments.h"
#include "vorlix/tests/recording_surface.h"
#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_view.h"

// Defined in majority_classifier.cpp. The declaration must stay outside the unnamed namespace, or
// it would name a different, internal function and fail to link.
PlaneClassifierRow MajorityRow();

namespace {

// Appending keeps the standard rows at 0 to 2 and puts the new one at index 3, the number both
// tests use for it.
PlaneClassifierTable WithMajority() {
  PlaneClassifierTable table = StandardClassifiers();
  table.push_back(MajorityRow());
  return table;
}

TEST(FourthClassifierTest, TheWorkbenchRunsAndLogsTheNewRow) {
  const TempFolder folder;
  // The log is opened by the relative path data/log.txt, so the test has to work inside its own
  // folder.
  const WorkingFolder inFolder(folder.Path());
  std::filesystem::create_directory("data");
  const PlaneClassifierTable table = WithMajority();
  RecordingSurface surface;
  const FrozenClock clock{LocalTime{2005, 3, 14, 9, 5, 7, 42}};
  CLogView logView{surface};
  const auto view = std::make_unique<PlaneWorkbench>(surface, clock, table);
  surface.view = view.get();
  view->OnSize(40, 30);
  // One left click adds a class 1 point and two right clicks add class 2 points. Majority
  // therefore fills every cell with 2 and gets one of three training points wrong, hence the
  // 0.333333 below.
  view->OnLeftButtonUp(5, 5);
  view->OnRightButtonUp(8, 5);
  view->OnRightButtonUp(9, 9);
  view->OnRunClassifier(3);
  for (const uint8_t cell : view->Grid().Cells()) ASSERT_EQ(cell, 2);
  const std::string entry =
      "2005/03/14 09:05:07.042 Majority started\r\n2005/03/14 09:05:07.042 Majority --> "
      "finished --> training error = 0.333333 test error = 0";
  // The file holds the entry converted to text mode bytes; the pane shows it unconverted, with the
  // classifier's own message on the line beneath.
  EXPECT_EQ(ReadFileBytes("data/log.txt"), ToTextModeBytes(entry));
  EXPECT_EQ(logView.LogText(), entry + "\r\nmajority of 1 against 2\r\n");
  // The three rows before it run as they did.
  view->OnRunNearestNeighbour();
  // The corner is nearest to the class 1 point at 5,5. The grid held only 2 before, so a 1 proves
  // that this run refilled it.
  EXPECT_EQ(view->Grid().At(0, 0), 1);
}

TEST(FourthClassifierTest, TheBatchToolTakesAndListsItsWord) {
  const PlaneClassifierTable table = WithMajority();
  const char* const argv[] = {"vorlix-batch", "add", "1", "3", "4", "majority", "boost"};
  BatchArguments arguments;
  std::string problem;
  ASSERT_TRUE(ParseBatchArguments(7, argv, &arguments, &problem, table)) << problem;
  // "add" takes the three words after it, so the six words make three commands.
  ASSERT_EQ(arguments.commands.size(), 3u);
  EXPECT_EQ(arguments.commands[1].kind, BatchCommandKind::Run);
  // For a run command, first holds the row's index in the table: 3 for majority, 2 for boost.
  EXPECT_EQ(arguments.commands[1].first, 3);
  EXPECT_EQ(arguments.commands[2].first, 2);
  // Without the row the word is unknown.
  BatchArguments standard;
  // Without a table argument the parser falls back on one that lacks the new row.
  EXPECT_FALSE(ParseBatchArguments(7, argv, &standard, &problem));
  EXPECT_EQ(problem, "unknown command: majority");
  EXPECT_NE(BatchUsage(table).find("  boost        run boosting\n"
                                   "  majority     run the majority classifier\n"
                                   "  resize W H"),
            std::string::npos);
}

}  // namespace
