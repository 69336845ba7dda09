// SPDX-License-Identifier: BSD-3-Clause
#include "shared/file_problems.h"

#include <algorithm>
#include <mutex>

#include "shared/file_calls.h"

namespace {

// Collects failure messages from any thread and hands each distinct one out once. NoteFileProblem
// adds a line to `problems` unless either list has it; TakeFileProblems moves the waiting lines to
// `taken`, which keeps them from being noted again. Both lists are touched only under
// problemsLock.
std::mutex problemsLock;
std::vector<std::string> problems;
std::vector<std::string> taken;  // told once, never again

}  // namespace

void NoteFileProblem(const std::string& path, FileAccess access, int error) {
  std::string line;
  switch (access) {
    case FileAccess::Read:
      line = "cannot read " + path;
      break;
    case FileAccess::Write:
      line = "cannot write " + path;
      break;
    case FileAccess::CloseAfterWrite:
      line = "cannot close " + path + " after writing all of it";
      break;
  }
  line += ": " + FileErrorText(error);
  const std::lock_guard<std::mutex> hold(problemsLock);
  const auto known = [&line](const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // The whole text is compared: the same path failing with ENOSPC and later with EIO gives two
  // lines.
  if (!known(problems) && !known(taken)) problems.push_back(line);
}

std::vector<std::string> TakeFileProblems() {
  const std::lock_guard<std::mutex> hold(problemsLock);
  std::vector<std::string> lines;
  lines.swap(problems);
  taken.insert(taken.end(), lines.begin(), lines.end());
  return lines;
}
