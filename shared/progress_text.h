// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>

// Cells of the bar that ProgressBarText draws.
constexpr int PROGRESS_BAR_CELLS = 20;

// A progress bar as text, "[#####...............] 37/400": a cell filled
// for each twentieth of `total` that is `done`. `done` is shown within 0 ..
// `total`; a total that is not above 0 shows an empty bar.
std::string ProgressBarText(int64_t done, int64_t total);
