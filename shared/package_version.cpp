// SPDX-License-Identifier: BSD-3-Clause
#include "shared/workbench_version.h"

// Alone in its file, so that a new commit's version rebuilds this file only.
const char* WorkbenchPackageVersion() { return WORKBENCH_PACKAGE_VERSION; }
