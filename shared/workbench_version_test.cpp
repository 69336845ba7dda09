// SPDX-License-Identifier: BSD-3-Clause
#include "shared/workbench_version.h"

#include <gtest/gtest.h>

namespace {

// The programs' --version and the package's version are one number.
TEST(WorkbenchVersionTest, IsTheBuildsProjectVersion) {
  EXPECT_STREQ(WORKBENCH_VERSION, WORKBENCH_PROJECT_VERSION);
}

}  // namespace
