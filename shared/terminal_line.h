// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

// One status line on a terminal, redrawn in place: each drawing goes back to
// the start of the line, writes the new text and blanks what is left of the
// old one. When the stream is not a terminal nothing is ever written, so
// pipes and files get exactly the program's own output.
class TerminalLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Least time between two drawings of a changing line.
  static constexpr std::chrono::milliseconds REDRAW_INTERVAL{100};

  // Draws on `stream` when it is a terminal, as wide as the terminal.
  // `stream` must stay open while the line is in use.
  explicit TerminalLine(std::FILE* stream);
  // Draws on `stream` when `enabled`, `columns` wide, reading the time from
  // `clock`: for tests.
  TerminalLine(std::FILE* stream, bool enabled, int columns, Clock clock);
  ~TerminalLine();
  TerminalLine(const TerminalLine&) = delete;
  TerminalLine& operator=(const TerminalLine&) = delete;

  bool Enabled() const { return enabled; }

  // Shows `text`, cut to the line's width. A change that comes sooner than
  // REDRAW_INTERVAL after the last drawing waits for a later one, unless
  // `now` asks for it to be drawn at once (a run's first and last state).
  void Show(const std::string& text, bool now = false);
  // Whether a changed text given to Show(text, now) would be drawn at this
  // moment: a caller whose text costs more to make than this check (once a
  // record) asks first.
  bool Due(bool now) const;
  // Blanks the line and leaves the cursor at its start, so that other output
  // can follow on a clean line.
  void Clear();

 private:
  void Draw(const std::string& text);

  std::FILE* stream;
  bool enabled;
  int columns;
  Clock clock;
  std::string drawn;  // what the line shows now
  bool visible = false;
  std::chrono::steady_clock::time_point lastDrawn;
};
