// SPDX-License-Identifier: BSD-3-Clause
#include "shared/qt/leak_check.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

void LookForLeaksWhileDriversAreLoaded() {
#ifdef __SANITIZE_ADDRESS__
  // Runs once; the check at exit is then left out.
  __lsan_do_leak_check();
#endif
}
