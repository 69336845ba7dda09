#pragma once

#include <string>
#include <vector>

// Runs a built tool as a separate process for end-to-end tests.

struct ToolRun {
  int status = -1;  // the exit status, or -1 when the tool did not exit
  std::string out;
  std::string err;
};

// Runs `tool` with `args` in `folder`, its standard output and error caught
// in files of that folder ("tool-out.bin", "tool-err.txt").
ToolRun RunTool(const std::string& folder, const std::string& tool,
                const std::vector<std::string>& args);
