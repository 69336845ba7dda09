// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <functional>
#include <string>

#include "shared/test_support/shell_run.h"

// Runs a whole session of a batch tool once for every file call that can
// fail: for each kind of call of the file seam (shared/file_calls.h), each
// of ENOSPC, EIO and EINTR, and each N from 1 until the Nth call of that
// kind lies beyond the session's end, the session is run in a fresh folder
// with that call made to fail, and `check` judges what it left.
struct FaultSweepCounts {
  int faults = 0;    // sessions in which the fault struck
  int survived = 0;  // of them, ended with status 0 (the call was retried or did not matter)
  int reported = 0;  // ended with status 1 and a line saying which file failed
};

// `prepare` fills a fresh folder; `command` is a shell line run in it (the
// tool and its words, quoted); `check` is given the folder, the run and a
// text naming the fault, for messages.
using FaultCheck =
    std::function<void(const std::string& folder, const ShellRun& run, const std::string& fault)>;
FaultSweepCounts SweepFileFaults(const std::function<void(const std::string& folder)>& prepare,
                                 const std::string& command, const FaultCheck& check);

// Whether any file below `folder` has a temporary name of a replacement.
bool HasTemporaryFile(const std::string& folder);
