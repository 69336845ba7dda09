// SPDX-License-Identifier: BSD-3-Clause
#include "web/browser_clock.h"

#include <emscripten.h>

#include <cstdint>

namespace {

// Fills fields[0..6] with the local year, month (1 to 12), day, hour,
// minute, second and millisecond.
EM_JS(void, ReadLocalDate, (int32_t* fields), {
  const now = new Date();
  const values = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                  now.getMinutes(), now.getSeconds(), now.getMilliseconds()];
  for (let i = 0; i < 7; ++i) HEAP32[(fields >> 2) + i] = values[i];
});

}  // namespace

// The parameter is only a pointer to the compiler, so callers must supply seven values themselves.
// Each is cut to 16 bits without a range check, and the month stays as given: 3 is March.
LocalTime LocalTimeOfFields(const int32_t fields[7]) {
  LocalTime time;
  time.year = static_cast<uint16_t>(fields[0]);
  time.month = static_cast<uint16_t>(fields[1]);
  time.day = static_cast<uint16_t>(fields[2]);
  time.hour = static_cast<uint16_t>(fields[3]);
  time.minute = static_cast<uint16_t>(fields[4]);
  time.second = static_cast<uint16_t>(fields[5]);
  time.millisecond = static_cast<uint16_t>(fields[6]);
  return time;
}

LocalTime BrowserClock::Now() const {
  int32_t fields[7] = {};
  // The script writes straight into this array through HEAP32, so it needs seven 32-bit elements.
  // All come from one Date, so they belong to the same instant.
  ReadLocalDate(fields);
  return LocalTimeOfFields(fields);
}
