// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/c_format.h"

// How a table gives its times: the batch tool's tables in seconds, the
// window's in milliseconds, where a run of a small survey still reads
// more than nought.
enum class TimeUnit { Seconds, Milliseconds };

inline std::string TimeCell(double seconds, TimeUnit unit) {
  return unit == TimeUnit::Seconds ? CFormat("%.3f s", seconds) : CFormat("%.3f ms", seconds * 1000.0);
}
