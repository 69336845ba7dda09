// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The version of both workbenches, as their about boxes show it.
constexpr char WORKBENCH_VERSION[] = "2.0";

// The version of the build's packages, which grows with every commit
// (2.0+git20261225.142.abcdef0, or the commit's tag): the second line of
// --version, so that a user can tell which build is installed.
const char* WorkbenchPackageVersion();
