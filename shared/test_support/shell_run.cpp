// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/shell_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "shared/test_support/test_files.h"

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ShellRun RunShell(const std::string& command, const std::string&) {
  // The captures go to a folder of their own: the folder a command works in
  // may be one the test must not write to ("/").
  const TempFolder captures;
  const std::string outPath = captures.File("shell-stdout");
  const std::string errPath = captures.File("shell-stderr");
  // No standard input: an empty file of the run's own rather than the
  // machine's /dev/null, which a faulty program run as root could damage.
  const std::string inPath = captures.File("shell-stdin");
  WriteFileBytes(inPath, "");
  const std::string line = "(" + command + ") <" + ShellQuoted(inPath) + " >" +
                           ShellQuoted(outPath) + " 2>" + ShellQuoted(errPath);
  ShellRun run;
  const int raw = std::system(line.c_str());
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  return run;
}

ShellRun RunTool(const std::string& folder, const std::string& tool,
                 const std::vector<std::string>& args) {
  std::string command = "cd " + ShellQuoted(folder) + " && " + ShellQuoted(tool);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  return RunShell(command, folder);
}

ShellRun RunToolLimited(const std::string& folder, const std::string& tool,
                        const std::vector<std::string>& args, int limitBytes) {
  std::string command = "cd " + ShellQuoted(folder) + " && ";
  if (limitBytes > 0) {
    command += "trap '' XFSZ; ulimit -f " + std::to_string(limitBytes / 512) + "; ";
  }
  command += "exec timeout 20 " + ShellQuoted(tool);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  return RunShell(command, folder);
}

bool HaveTerminalRunner() {
  return std::system("command -v script >/dev/null 2>&1") == 0;
}

ShellRun RunOnTerminal(const std::string& command, const std::string& outFile,
                       const std::string& folder) {
  // script(1) puts the command on a new pseudo-terminal and writes all that
  // the terminal showed to the typescript file; -q leaves out its own lines
  // around it, -e passes the command's exit status on.
  const TempFolder captures;
  const std::string typescript = captures.File("typescript");
  const std::string inner = command + " >" + ShellQuoted(outFile);
  ShellRun run = RunShell("script -qec " + ShellQuoted(inner) + " " + ShellQuoted(typescript),
                          folder);
  run.out = ReadFileBytes(typescript);
  run.err.clear();
  return run;
}
