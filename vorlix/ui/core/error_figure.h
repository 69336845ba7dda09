// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

// An error as the views beside the run log show it: a percent with one
// decimal, "12.5%". The run log keeps its own fractions.
std::string ErrorPercentText(double error);
// The same for a test error, which is absent ("-") when there were no test
// points: no test set is not a perfect score.
std::string TestErrorText(double error, int testCount);
