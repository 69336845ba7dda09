// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/boosting_progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Drives a progress line over a temporary file that stands in for the terminal, then checks the
// tree count and the bytes written. The clock given to the terminal line never moves, so a drawing
// appears only when it is asked for at once. Each test closes the line's scope before it reads the
// file back through WrittenTo.
std::string WrittenTo(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string bytes;
  // c is an int so that a byte of 0xFF stays distinct from EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
  return bytes;
}

TEST(BoostingProgressLineTest, CountsTheRepaintsOfARunUntilItsLogEntry) {
  std::FILE* file = std::tmpfile();
  {
    // A clock that never moves: only the drawings asked for at once appear.
    TerminalLine line(file, true, 200, [] { return std::chrono::steady_clock::time_point(); });
    BoostingProgressLine progress(line);
    progress.PlaneRepainted();  // a repaint outside a run counts nothing
    EXPECT_EQ(progress.TreesGrown(), 0);
    progress.RunStarting();
    for (int i = 0; i < 3; ++i) progress.PlaneRepainted();
    progress.RunLogged();
    progress.PlaneRepainted();  // the repaint after the run's entry
    // Three repaints came between RunStarting and RunLogged; those before and after are left out.
    EXPECT_EQ(progress.TreesGrown(), 3);
    progress.RunEnded();
    progress.RunStarting();
    EXPECT_EQ(progress.TreesGrown(), 0);
  }
  const std::string written = WrittenTo(file);
  std::fclose(file);
  EXPECT_NE(written.find("\rboosting [....................] 0/400"), std::string::npos);
  // The line is redrawn in place after a carriage return, so no newline may appear.
  EXPECT_EQ(written.find('\n'), std::string::npos);
}

TEST(BoostingProgressLineTest, ARunOfEveryIterationEndsWithAFullBar) {
  std::FILE* file = std::tmpfile();
  {
    TerminalLine line(file, true, 200, [] { return std::chrono::steady_clock::time_point(); });
    BoostingProgressLine progress(line);
    progress.RunStarting();
    // Has to match MAX_ITERATIONS: a smaller count would never ask for the full bar at once.
    for (int i = 0; i < 400; ++i) progress.PlaneRepainted();
    progress.RunLogged();
  }
  const std::string written = WrittenTo(file);
  std::fclose(file);
  EXPECT_NE(written.find("\rboosting [####################] 400/400"), std::string::npos);
}

}  // namespace
