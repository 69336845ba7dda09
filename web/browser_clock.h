// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "shared/local_clock.h"

// The time of fields[0..6]: the year, month (1 to 12), day, hour, minute,
// second and millisecond, as the page's Date gives them.
LocalTime LocalTimeOfFields(const int32_t fields[7]);

// The browser's clock in its local time zone, as the page's Date tells it.
class BrowserClock final : public LocalClock {
 public:
  LocalTime Now() const override;
};
