#include "vorlix/classifiers/run_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/test_support/test_files.h"

namespace {

const char* const STAMP = "2005/03/14 09:05:07.042";
const char* const LATER = "2005/03/14 09:05:09.113";

TEST(RunLogTest, FormsTheThreeCommandsEntries) {
  struct Case {
    RunKind kind;
    const char* started;
    const char* finishedTail;
  };
  const Case cases[] = {
      {RunKind::NearestNeighbour, "2005/03/14 09:05:07.042 1-nearest neighbour algorithm started\r\n",
       " 1-nearest neighbour algorithm --> finished --> training error = 0 test error = 0.25"},
      {RunKind::Tree,
       "2005/03/14 09:05:07.042 Real classification algorithm started...\r\n"
       "\tMIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n",
       " Real classification tree algorithm --> finished --> training error = 0 test error = "
       "0.25"},
      {RunKind::Boosting,
       "2005/03/14 09:05:07.042 Vorlix algorithm started...\r\n"
       "\tMAX_ITERATIONS=400 MIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n",
       " Vorlix algorithm --> finihed --> training error = 0 test error = 0.25"},
  };
  for (const Case& c : cases) {
    const std::string started = RunStartedText(c.kind, STAMP);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(RunFinishedText(c.kind, started, LATER, 0, 0.25),
              std::string(c.started) + LATER + c.finishedTail);
  }
  EXPECT_EQ(RunFinishedText(RunKind::Tree, "", "", 1.0 / 3, 1e-7),
            " Real classification tree algorithm --> finished --> training error = 0.333333 test "
            "error = 1e-07");
}

TEST(RunLogTest, AppendsInTextModeWithoutALineEnd) {
  const TempFolder folder;
  const WorkingFolder inFolder(folder.Path());
  EXPECT_FALSE(AppendRunLog("lost"));  // no "data" folder
  std::filesystem::create_directory("data");
  ASSERT_TRUE(AppendRunLog("a\r\nb"));
  ASSERT_TRUE(AppendRunLog("c\r\n"));
  EXPECT_EQ(ReadFileBytes("data/log.txt"), "a\r\r\nbc\r\r\n");
}

}  // namespace
