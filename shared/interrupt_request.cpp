// SPDX-License-Identifier: BSD-3-Clause
#include "shared/interrupt_request.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t interrupted = 0;
// The check at which the process interrupts itself; 0: none.
long interruptAtCheck = 0;
std::atomic<long> checks{0};

extern "C" void OnInterrupt(int) {
  interrupted = 1;
  // A run that does not check the flag can still be ended.
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

void CatchInterrupt() {
  std::signal(SIGINT, OnInterrupt);
  if (const char* at = std::getenv("WORKBENCH_INTERRUPT_AT")) {
    char* end = nullptr;
    const long n = std::strtol(at, &end, 10);
    interruptAtCheck = end != at && *end == '\0' && n > 0 ? n : 0;
  }
}

bool InterruptRequested() { return interrupted != 0; }

bool RunAsksToStop() {
  if (interruptAtCheck > 0 && checks.fetch_add(1) + 1 == interruptAtCheck) std::raise(SIGINT);
  return InterruptRequested();
}
