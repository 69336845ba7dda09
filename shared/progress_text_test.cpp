// SPDX-License-Identifier: BSD-3-Clause
#include "shared/progress_text.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct BarCase {
  int64_t done;
  int64_t total;
  const char* text;
};

TEST(ProgressBarTextTest, FillsACellPerTwentiethAndKeepsTheCountInRange) {
  // Cells are rounded down: 19 * 20 / 400 gives 0, 20 * 20 / 400 gives 1 and 399 * 20 / 400 gives
  // 19, so the last cell waits for the full count. The last row's product, 2147483647 * 20, needs
  // 64 bits.
  const BarCase cases[] = {
      {0, 400, "[....................] 0/400"},
      {19, 400, "[....................] 19/400"},
      {20, 400, "[#...................] 20/400"},
      {399, 400, "[###################.] 399/400"},
      {400, 400, "[####################] 400/400"},
      {401, 400, "[####################] 400/400"},
      {-3, 10, "[....................] 0/10"},
      {0, 0, "[....................] 0/0"},
      {5, -7, "[....................] 0/0"},
      {INT32_MAX, int64_t{INT32_MAX} * 2, "[##########..........] 2147483647/4294967294"},
  };
  for (const BarCase& c : cases) {
    EXPECT_EQ(ProgressBarText(c.done, c.total), c.text) << c.done << "/" << c.total;
  }
}

}  // namespace
