// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/dialog_progress_line.h"

#include <algorithm>
#include <cstdint>

#include "shared/progress_text.h"

void DialogProgressLine::ShowSearch(int done, int total) {
  searching = true;
  searchTotal = std::max(total, 0);
  searchDone = std::clamp(done, 0, searchTotal);
  Draw(false);
}

void DialogProgressLine::SetRange(int lower, int upper) {
  searching = false;
  this->lower = lower;
  this->upper = std::max(lower, upper);
  pos = std::clamp(pos, this->lower, this->upper);
  Draw(true);
}

void DialogProgressLine::SetPos(int pos) {
  searching = false;
  this->pos = std::clamp(pos, lower, upper);
  Draw(true);
}

void DialogProgressLine::Step() {
  // Wide enough that no step overflows.
  searching = false;
  int64_t next = int64_t{pos} + step;
  if (next > upper) next = lower;
  pos = static_cast<int>(std::max<int64_t>(next, lower));
  Draw(pos == upper);
}

void DialogProgressLine::SetCounterText(const std::string& text) {
  if (text == counterText) return;
  counterText = text;
  counterShown = true;
  Draw(true);
}

std::string DialogProgressLine::Text() const {
  if (searching) return ProgressBarText(searchDone, searchTotal) + "  searching";
  // In 64 bits: the bounds may lie further apart than an int reaches.
  std::string text = ProgressBarText(int64_t{pos} - lower, int64_t{upper} - lower);
  if (counterShown && !counterText.empty()) text += "  iteration " + counterText;
  return text;
}

void DialogProgressLine::Draw(bool now) {
  // The bar steps once a record: its text is made only when it would show.
  if (line.Due(now)) line.Show(Text(), now);
}

void DialogProgressLine::EndCommand() {
  line.Clear();
  searching = false;
  counterShown = false;
}
