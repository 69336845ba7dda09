// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Ctrl+C (SIGINT) for the batch tools: the signal only sets a flag, the
// runs see it at their next check and end early, and the tool then exits
// with INTERRUPTED_STATUS without writing what the stopped run left.
inline constexpr int INTERRUPTED_STATUS = 130;

// Catches SIGINT from now on; a second one ends the process at once.
// Reads WORKBENCH_INTERRUPT_AT (see RunAsksToStop) once.
void CatchInterrupt();
// True once SIGINT came. Safe from any thread.
bool InterruptRequested();

// A run's check whether to stop, between its steps: InterruptRequested().
// With WORKBENCH_INTERRUPT_AT="N" in the environment the Nth check sends
// SIGINT to the process itself first, as a Ctrl+C coming at that moment
// would, so that a test of Ctrl+C stops a run at the same place however
// fast the machine is. Safe from any thread.
bool RunAsksToStop();
