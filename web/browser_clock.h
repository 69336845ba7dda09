// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "shared/local_clock.h"

// The browser's clock in its local time zone, as the page's Date tells it.
class BrowserClock final : public LocalClock {
 public:
  LocalTime Now() const override;
};
