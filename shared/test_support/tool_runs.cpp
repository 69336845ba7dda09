/*
 * Runs a program through the shell in a given folder and hands back its exit status and output.
 * Each word is single-quoted so that the shell passes it on unchanged, and the captures are read
 * from the folder once the command has ended.
 */
#include "shared/test_support/tool_runs.h"

#include <sys/wait.h>

#include <cstdlib>

#include "shared/test_support/test_files.h"

namespace {

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::string& tool,
                const std::vector<std::string>& args) {
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(tool);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >tool-out.bin 2>tool-err.txt";
  ToolRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(folder + "/tool-out.bin");
  run.err = ReadFileBytes(folder + "/tool-err.txt");
  return run;
}
