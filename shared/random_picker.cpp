// SPDX-License-Identifier: BSD-3-Clause
#include "shared/random_picker.h"

int CRandomPicker::Pick(int n) {
  const uint32_t millisecond = clock.Now().millisecond % 1000u;
  generator.Seed(millisecond * static_cast<uint32_t>(callCounter));
  const int draw = generator.Draw();
  // The remainder lies in 0 to n - 1: a draw of 16838 with n = 100 gives 38 + 1 = 39.
  const int result = n >= 1 ? draw % n + 1 : 1;
  ++callCounter;
  if (callCounter > 1000) callCounter = 1;
  return result;
}
