// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/fault_sweep.h"

#include <cerrno>
#include <filesystem>

#include "shared/file_calls.h"
#include "shared/file_replacement.h"
#include "shared/test_support/test_files.h"

// Runs a command over and over, making one file call fail in each run, and counts how the runs
// end. For each kind of call and each error it strikes the first call, then the second and so on,
// until a run leaves no marker file. The fault travels to the command in an environment variable,
// and `check` sees the folder after each run that was struck.
FaultSweepCounts SweepFileFaults(const std::function<void(const std::string& folder)>& prepare,
                                 const std::string& command, const FaultCheck& check) {
  FaultSweepCounts counts;
  const struct {
    const char* name;
    int error;
  } errors[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EINTR", EINTR}};
  for (int kind = 0; kind < FILE_CALL_KINDS; ++kind) {
    for (const auto& error : errors) {
      // A session makes a few dozen calls of a kind; the bound only guards
      // against a seam that never reports its fault.
      for (int n = 1; n < 1000; ++n) {
        const TempFolder folder;
        // Kept apart from the working folder, so `check` does not find the marker among the
        // command's files.
        const TempFolder markers;
        prepare(folder.Path());
        const std::string marker = markers.File("struck");
        const std::string fault = std::string(FileCallName(static_cast<FileCall>(kind))) + " " +
                                  std::to_string(n) + " " + error.name;
        const ShellRun run = RunShell("cd " + ShellQuoted(folder.Path()) +
                                          " && WORKBENCH_FILE_FAULT=" +
                                          ShellQuoted(fault + " " + marker) + " " + command,
                                      folder.Path());
        // The command made fewer than n such calls, so this run is neither counted nor checked.
        if (!FileExists(marker)) break;
        ++counts.faults;
        if (run.status == 0) ++counts.survived;
        // A run that ends in another way adds to `faults` alone, so survived and reported may sum
        // to less.
        if (run.status == 1 && run.err.find(": cannot ") != std::string::npos) ++counts.reported;
        check(folder.Path(), run, fault);
      }
    }
  }
  return counts;
}

bool HasTemporaryFile(const std::string& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().find(TEMPORARY_INFIX) != std::string::npos) return true;
  }
  return false;
}
