// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Ctrl+C (SIGINT) for the batch tools: the signal only sets a flag, the
// runs see it at their next check and end early, and the tool then exits
// with INTERRUPTED_STATUS without writing what the stopped run left.
inline constexpr int INTERRUPTED_STATUS = 130;

// Catches SIGINT from now on; a second one ends the process at once.
void CatchInterrupt();
// True once SIGINT came. Safe from any thread.
bool InterruptRequested();
