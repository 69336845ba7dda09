// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/error_figure.h"

#include "shared/c_format.h"

// Turns error fractions into display text: 0.125 becomes "12.5%", an absent test error "-".
std::string ErrorPercentText(double error) { return CFormat("%.1f%%", 100 * error); }

std::string TestErrorText(double error, int testCount) {
  return testCount > 0 ? ErrorPercentText(error) : "-";
}
