// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/classifiers/run_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "shared/test_support/test_files.h"

namespace {

// Pins the run log's entries character by character, and then the bytes they leave on disk. The
// first test feeds each classifier's started text into its finished text, with fixed stamps in
// place of a clock. The second works in a temporary folder, because the log's path is relative to
// the working directory.
const char* const STAMP = "2005/03/14 09:05:07.042";
const char* const LATER = "2005/03/14 09:05:09.113";

TEST(RunLogTest, FormsTheThreeCommandsEntries) {
  struct Case {
    const char* word;
    const char* started;
    const char* finishedTail;
  };
  const Case cases[] = {
      {"nn", "2005/03/14 09:05:07.042 1-nearest neighbour algorithm started\r\n",
       " 1-nearest neighbour algorithm --> finished --> training error = 0 test error = 0.25"},
      {"tree",
       "2005/03/14 09:05:07.042 Real classification algorithm started...\r\n"
       "\tMIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n",
       " Real classification tree algorithm --> finished --> training error = 0 test error = "
       "0.25"},
      {"boost",
       "2005/03/14 09:05:07.042 Vorlix algorithm started...\r\n"
       "\tMAX_ITERATIONS=400 MIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n",
       " Vorlix algorithm --> finihed --> training error = 0 test error = 0.25"},
  };
  // A classifier added to the standard list without a case here stops the test before the loop.
  ASSERT_EQ(StandardClassifiers().size(), std::size(cases));
  for (const Case& c : cases) {
    const PlaneClassifierRow& row = *FindClassifier(StandardClassifiers(), c.word);
    const std::string started = RunStartedText(row, STAMP);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(RunFinishedText(row, started, LATER, 0, 0.25),
              std::string(c.started) + LATER + c.finishedTail);
  }
  // "%g" keeps six significant digits and turns to an exponent for very small values, so 1/3 reads
  // 0.333333 and 1e-7 reads 1e-07.
  EXPECT_EQ(RunFinishedText(*FindClassifier(StandardClassifiers(), "tree"), "", "", 1.0 / 3, 1e-7),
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
  // The "c" follows "b" directly, and nothing of "lost" turns up once the folder exists.
  EXPECT_EQ(ReadFileBytes("data/log.txt"), "a\r\r\nbc\r\r\n");
}

}  // namespace
