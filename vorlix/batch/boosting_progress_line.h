// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "shared/terminal_line.h"

// Plane boosting's iterations as one terminal line,
// "boosting [###.................] 57/400", so that a long run shows how far
// it has come. The core repaints the plane once after each tree it grows,
// so while a run is counting every repaint is one more tree; the run's entry
// in the log ends the count (the repaint that follows it is the last).
class BoostingProgressLine {
 public:
  // `line` must outlive this object.
  explicit BoostingProgressLine(TerminalLine& line) : line(line) {}

  // A boosting run begins; its trees are counted from 0.
  void RunStarting();
  void PlaneRepainted();
  void RunLogged() { counting = false; }
  // Blanks the line before a message is written; the next tree redraws it.
  void Clear() { line.Clear(); }
  // The run is over: the line goes.
  void RunEnded();

  int TreesGrown() const { return trees; }

 private:
  TerminalLine& line;
  bool counting = false;
  int trees = 0;
};
