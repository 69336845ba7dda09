// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// Running the built programs from tests, through the shell.

struct ShellRun {
  int status = -1;  // the exit status, or -1 when the command did not exit
  std::string out;
  std::string err;
};

// The word in single quotes, safe for the shell whatever it holds.
std::string ShellQuoted(const std::string& word);

// Runs `command` with /bin/sh, no standard input, its standard output and
// error caught in files of a temporary folder of their own, never in the
// folder the command works in. `folder` is kept for the callers' sake.
ShellRun RunShell(const std::string& command, const std::string& folder);

// Runs `tool` with `args`, each word quoted, from `folder`: RunShell with
// the words of a command line rather than a line for the shell.
ShellRun RunTool(const std::string& folder, const std::string& tool,
                 const std::vector<std::string>& args);

// RunTool with the files it writes limited to `limitBytes` (0: no limit), as
// a full disk would limit them (a write beyond fails with EFBIG), and with a
// guard against a hang: a run that waits 20 seconds is ended with status 124.
ShellRun RunToolLimited(const std::string& folder, const std::string& tool,
                        const std::vector<std::string>& args, int limitBytes = 0);

// Whether script(1) is there to give a command a terminal of its own.
bool HaveTerminalRunner();

// Runs `command` on a terminal of its own, as at an interactive shell, with
// its standard output sent to `outFile` and so off the terminal. Returns in
// `out` what the terminal showed (its standard error), in `err` nothing.
ShellRun RunOnTerminal(const std::string& command, const std::string& outFile,
                       const std::string& folder);
