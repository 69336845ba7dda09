// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zentrel/classifiers/tree_node.h"

// Whether two doubles are the same bits: +0 and -0 differ, a NaN equals
// itself.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of every node, the errors bit for bit.
inline ::testing::AssertionResult SameTree(const TreeTable& expected, const TreeTable& actual) {
  for (int t = 0; t < MAX_DATA_TREE; ++t) {
    const TreeNode& e = expected[t];
    const TreeNode& a = actual[t];
    if (e.res != a.res || e.splitVar != a.splitVar || e.splitPoint != a.splitPoint ||
        !SameBits(e.error, a.error)) {
      return ::testing::AssertionFailure()
             << "node " << t << ": expected res " << int{e.res} << " var " << int{e.splitVar}
             << " point " << int{e.splitPoint} << " error " << e.error << ", got res " << int{a.res}
             << " var " << int{a.splitVar} << " point " << int{a.splitPoint} << " error "
             << a.error;
    }
  }
  return ::testing::AssertionSuccess();
}
