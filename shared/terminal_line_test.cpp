// SPDX-License-Identifier: BSD-3-Clause
#include "shared/terminal_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;

// A line drawn into a temporary file, on a clock the test moves by hand.
class TerminalLineTest : public ::testing::Test {
 protected:
  TerminalLineTest() : file(std::tmpfile()) {}
  ~TerminalLineTest() override { std::fclose(file); }

  TerminalLine::Clock Clock() {
    // Reads `now` through `this` at each call, so a test can move the time after the line was
    // made.
    return [this] { return std::chrono::steady_clock::time_point(now); };
  }
  std::string Written() {
    std::fflush(file);
    std::rewind(file);
    std::string bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
    // Back to the end, so that later drawings append; C also requires a positioning call between
    // reading a stream and writing to it.
    std::fseek(file, 0, SEEK_END);
    return bytes;
  }

  std::FILE* file;
  std::chrono::steady_clock::duration now = 1h;
};

// The inner block ends the line's life first, so the check covers its destructor too.
TEST_F(TerminalLineTest, WritesNothingWhenNotATerminal) {
  {
    TerminalLine line(file, false, 80, Clock());
    line.Show("first", true);
    line.Show("second", true);
    line.Clear();
  }
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalLineTest, RedrawsInPlaceAndBlanksTheRestOfALongerOldText) {
  TerminalLine line(file, true, 80, Clock());
  line.Show("12345678", true);
  line.Show("abc", true);
  line.Clear();
  // "abc" is followed by five spaces to cover the eight old characters; Clear then blanks only the
  // three still shown.
  EXPECT_EQ(Written(), "\r12345678\rabc     \r   \r");
}

TEST_F(TerminalLineTest, ChangesComingTooSoonWaitUnlessAskedForAtOnce) {
  TerminalLine line(file, true, 80, Clock());
  line.Show("a");
  now += TerminalLine::REDRAW_INTERVAL - 1ms;
  // At 99 ms this change is dropped, not queued: "b" never appears in the output.
  line.Show("b");
  line.Show("c", true);
  now += TerminalLine::REDRAW_INTERVAL;
  // Text already shown is not drawn again and does not restart the interval, so "d" is drawn at
  // the same moment.
  line.Show("c");
  line.Show("d");
  EXPECT_EQ(Written(), "\ra\rc\rd");
}

TEST_F(TerminalLineTest, DueSaysWhetherAChangeWouldBeDrawnNow) {
  const TerminalLine off(file, false, 80, Clock());
  EXPECT_FALSE(off.Due(true));
  TerminalLine line(file, true, 80, Clock());
  EXPECT_TRUE(line.Due(false));
  line.Show("a");
  now += TerminalLine::REDRAW_INTERVAL - 1ms;
  EXPECT_FALSE(line.Due(false));
  EXPECT_TRUE(line.Due(true));
  // Exactly 100 ms after the drawing is enough.
  now += 1ms;
  EXPECT_TRUE(line.Due(false));
}

TEST_F(TerminalLineTest, TextIsCutToLeaveTheLastColumnFree) {
  TerminalLine line(file, true, 6, Clock());
  line.Show("0123456789", true);
  // Six columns leave room for five characters.
  EXPECT_EQ(Written(), "\r01234");
}

TEST_F(TerminalLineTest, ClearingAnUndrawnLineWritesNothingAndTheDestructorClears) {
  {
    TerminalLine line(file, true, 80, Clock());
    line.Clear();
    line.Show("xy", true);
  }
  EXPECT_EQ(Written(), "\rxy\r  \r");
}

}  // namespace
