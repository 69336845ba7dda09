// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/terminal_line.h"

// The Data dialog's progress bar and counter text as one terminal line,
// "[#########...........] 4512/8993  iteration 3", so that a long command
// shows how far it has come. The bar moves as the window's does: its
// position stays within the range, and a step past the end starts it over
// from the beginning.
class DialogProgressLine {
 public:
  // `line` must outlive this object.
  explicit DialogProgressLine(TerminalLine& line) : line(line) {}

  void SetStep(int step) { this->step = step; }
  void SetRange(int lower, int upper);
  void SetPos(int pos);
  void Step();
  // The one-neighbour search before an error run's steps: the line shows
  // `done` of `total` records searched until the bar moves again.
  void ShowSearch(int done, int total);
  // The counter text as the dialog's members carry it. It is shown from its
  // first change in a command to the command's end; empty shows nothing.
  void SetCounterText(const std::string& text);
  // Blanks the line before a message is written; the next change redraws it.
  void Clear() { line.Clear(); }
  // Blanks the line when a command is done.
  void EndCommand();

  // What the line shows for the present state.
  std::string Text() const;

 private:
  void Draw(bool now);

  TerminalLine& line;
  int step = 10;  // the window's default step
  int lower = 0;
  int upper = 100;  // the window's default range
  int pos = 0;
  std::string counterText;
  bool counterShown = false;
  bool searching = false;
  int searchDone = 0;
  int searchTotal = 0;
};
