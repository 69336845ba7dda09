// SPDX-License-Identifier: BSD-3-Clause
#include "shared/progress_text.h"

#include <algorithm>

std::string ProgressBarText(int64_t done, int64_t total) {
  // Beyond this a count times the cells would overflow; no caller comes near.
  constexpr int64_t largest = INT64_MAX / PROGRESS_BAR_CELLS;
  const int64_t shownTotal = std::clamp<int64_t>(total, 0, largest);
  const int64_t shownDone = std::clamp<int64_t>(done, 0, shownTotal);
  const int filled =
      shownTotal == 0 ? 0 : static_cast<int>(shownDone * PROGRESS_BAR_CELLS / shownTotal);
  std::string text = "[";
  text.append(filled, '#');
  text.append(PROGRESS_BAR_CELLS - filled, '.');
  text += "] ";
  text += std::to_string(shownDone);
  text += '/';
  text += std::to_string(shownTotal);
  return text;
}
