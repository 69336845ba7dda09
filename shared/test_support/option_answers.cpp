// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/option_answers.h"

#include <gtest/gtest.h>

#include "shared/test_support/shell_run.h"

// Runs the tool once for each answer; the checks are EXPECT ones, so a mismatch is reported with
// its arguments and the later answers are still tried.
void ExpectOptionAnswers(const std::string& tool, const std::string& folder,
                         const std::vector<OptionAnswer>& answers) {
  for (const OptionAnswer& answer : answers) {
    const ShellRun run = RunShell(tool + " " + answer.arguments, folder);
    EXPECT_EQ(run.status, 0) << answer.arguments;
    // Searching backwards from position 0 can match only at the start.
    EXPECT_EQ(run.out.rfind(answer.outputStart, 0), 0u) << answer.arguments << ": " << run.out;
    EXPECT_EQ(run.err, "") << answer.arguments;
  }
}
