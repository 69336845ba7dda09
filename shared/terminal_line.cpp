// SPDX-License-Identifier: BSD-3-Clause
#include "shared/terminal_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <utility>

namespace {

// The width assumed when the terminal does not tell its own.
constexpr int DEFAULT_COLUMNS = 80;

int TerminalColumns(std::FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

}  // namespace

TerminalLine::TerminalLine(std::FILE* stream)
    : TerminalLine(stream, isatty(fileno(stream)) == 1, TerminalColumns(stream),
                   [] { return std::chrono::steady_clock::now(); }) {}

TerminalLine::TerminalLine(std::FILE* stream, bool enabled, int columns, Clock clock)
    : stream(stream), enabled(enabled), columns(columns), clock(std::move(clock)) {}

TerminalLine::~TerminalLine() { Clear(); }

void TerminalLine::Show(const std::string& text, bool now) {
  if (!enabled) return;
  // One column stays free: a line that fills the terminal would wrap, and the
  // carriage return would then go back to the wrong line.
  const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
  const std::string shown = text.substr(0, width);
  if (visible && shown == drawn) return;
  const auto time = clock();
  if (visible && !now && time - lastDrawn < REDRAW_INTERVAL) return;
  Draw(shown);
  lastDrawn = time;
}

bool TerminalLine::Due(bool now) const {
  return enabled && (!visible || now || clock() - lastDrawn >= REDRAW_INTERVAL);
}

void TerminalLine::Clear() {
  if (!enabled || !visible) return;
  const std::string blank(drawn.size(), ' ');
  std::fprintf(stream, "\r%s\r", blank.c_str());
  std::fflush(stream);
  drawn.clear();
  visible = false;
}

void TerminalLine::Draw(const std::string& text) {
  // Spaces, not a terminal control sequence, blank the rest of the old text,
  // so that the line reads right on any terminal.
  const size_t leftOver = drawn.size() > text.size() ? drawn.size() - text.size() : 0;
  const std::string tail(leftOver, ' ');
  std::fprintf(stream, "\r%s%s", text.c_str(), tail.c_str());
  std::fflush(stream);
  drawn = text;
  visible = true;
}
