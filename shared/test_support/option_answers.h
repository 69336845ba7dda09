// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// What a batch tool answers to --help and --version, wherever they stand.

// Shell words with --help or --version among them, and the start of what
// the tool prints for them.
struct OptionAnswer {
  const char* arguments;
  const char* outputStart;
};

// Runs `tool` (shell-quoted) with each answer's arguments in `folder`: each
// run exits 0, prints its answer at the start of standard output and writes
// nothing to standard error.
void ExpectOptionAnswers(const std::string& tool, const std::string& folder,
                         const std::vector<OptionAnswer>& answers);
