// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// In a build with AddressSanitizer, looks for leaks now instead of at exit,
// once the program's own objects are gone but while the toolkit and the
// OpenGL driver are still loaded: at exit the driver unloads its modules,
// and what they keep until then has stacks that no suppression can name.
// Nothing in other builds.
void LookForLeaksWhileDriversAreLoaded();
