// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/dialog_progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A temporary file that outlives the line drawn into it.
struct TempStream {
  TempStream() : file(std::tmpfile()) {}
  ~TempStream() { std::fclose(file); }
  std::FILE* file;
};

// A progress line on a terminal line that is drawn into a temporary file,
// on a clock that never moves.
class DialogProgressLineTest : public ::testing::Test {
 protected:
  DialogProgressLineTest()
      : file(stream.file),
        line(file, true, 200, [] { return std::chrono::steady_clock::time_point(); }),
        progress(line) {}

  TempStream stream;
  std::FILE* file;
  TerminalLine line;
  DialogProgressLine progress;
};

TEST_F(DialogProgressLineTest, StepsWithinTheRangeAndStartOverPastItsEnd) {
  progress.SetStep(1);
  progress.SetRange(0, 3);
  progress.SetPos(0);
  EXPECT_EQ(progress.Text(), "[....................] 0/3");
  progress.Step();
  progress.Step();
  progress.Step();
  EXPECT_EQ(progress.Text(), "[####################] 3/3");
  progress.Step();
  EXPECT_EQ(progress.Text(), "[....................] 0/3");
}

TEST_F(DialogProgressLineTest, PositionAndRangeKeepThePositionInside) {
  progress.SetRange(10, 20);
  progress.SetPos(25);
  EXPECT_EQ(progress.Text(), "[####################] 10/10");
  progress.SetPos(-4);
  EXPECT_EQ(progress.Text(), "[....................] 0/10");
  // An empty range, as a survey of 65536 records gives once cut to 16 bits.
  progress.SetRange(0, 0);
  progress.Step();
  EXPECT_EQ(progress.Text(), "[....................] 0/0");
}

TEST_F(DialogProgressLineTest, ExtremeStepsAndBoundsDoNotOverflow) {
  progress.SetRange(INT32_MIN, INT32_MAX);
  progress.SetPos(INT32_MAX - 1);
  progress.SetStep(INT32_MAX);
  progress.Step();
  EXPECT_EQ(progress.Text(), "[....................] 0/4294967295");
  progress.SetStep(INT32_MIN);
  progress.Step();
  EXPECT_EQ(progress.Text(), "[....................] 0/4294967295");
}

TEST_F(DialogProgressLineTest, CounterTextShowsFromItsChangeToTheCommandsEnd) {
  progress.SetStep(1);
  progress.SetRange(0, 10);
  progress.SetCounterText("");
  EXPECT_EQ(progress.Text(), "[....................] 0/10");
  progress.SetCounterText("0");
  progress.Step();
  EXPECT_EQ(progress.Text(), "[##..................] 1/10  iteration 0");
  progress.EndCommand();
  // The same text again in the next command is no news.
  progress.SetCounterText("0");
  EXPECT_EQ(progress.Text(), "[##..................] 1/10");
  progress.SetCounterText("1");
  EXPECT_EQ(progress.Text(), "[##..................] 1/10  iteration 1");
}

TEST_F(DialogProgressLineTest, EachChangeIsDrawnOnTheOneLine) {
  progress.SetStep(1);
  progress.SetRange(0, 2);
  progress.Step();  // too soon after the last drawing: waits
  progress.Step();  // the end of the range: drawn at once
  progress.EndCommand();
  std::fflush(file);
  std::rewind(file);
  char bytes[256] = {};
  const size_t size = std::fread(bytes, 1, sizeof bytes - 1, file);
  const std::string written(bytes, size);
  EXPECT_EQ(written.find('\n'), std::string::npos);
  EXPECT_NE(written.find("\r[....................] 0/2"), std::string::npos);
  EXPECT_EQ(written.find("1/2"), std::string::npos);
  EXPECT_NE(written.find("\r[####################] 2/2"), std::string::npos);
  EXPECT_EQ(written.substr(written.size() - 1), "\r");
}

TEST_F(DialogProgressLineTest, ShowsTheSearchUntilTheBarMovesAgain) {
  progress.SetStep(1);
  progress.SetRange(0, 8);
  progress.ShowSearch(2, 8);
  EXPECT_EQ(progress.Text(), "[#####...............] 2/8  searching");
  // A count past the total shows the total.
  progress.ShowSearch(9, 8);
  EXPECT_EQ(progress.Text(), "[####################] 8/8  searching");
  progress.SetPos(0);
  EXPECT_EQ(progress.Text(), "[....................] 0/8");
}

}  // namespace
