// SPDX-License-Identifier: BSD-3-Clause
#include "shared/standard_options.h"

#include <cstdio>
#include <string_view>

#include "shared/workbench_version.h"

namespace {

// Answers --help and --version ahead of a tool's own parsing. Both public scans pass words to
// Answer, which prints and gives an exit status, or gives nothing so that the scan goes on. The
// first status ends the scan, so "--version --help" prints the version only.
std::optional<int> Answer(std::string_view argument, const char* program, const char* helpText) {
  const bool help = argument == "--help";
  if (!help && argument != "--version") return std::nullopt;
  if (help) {
    std::fputs(helpText, stdout);
  } else {
    std::printf("%s %s\n%s\n", program, WORKBENCH_VERSION, WorkbenchPackageVersion());
  }
  // Output may still sit in the buffer, so a full disk can show only at the flush; ferror keeps an
  // earlier failed write.
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, const char* program,
                                         const char* helpText) {
  for (int i = 1; i < argc; ++i) {
    if (const auto status = Answer(argv[i], program, helpText)) return status;
  }
  return std::nullopt;
}

std::optional<int> AnswerLeadingStandardOptions(
    int argc, const char* const* argv, const char* program, const char* helpText,
    std::initializer_list<std::string_view> optionsWithValue) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, 2) != "--") break;
    if (const auto status = Answer(argument, program, helpText)) return status;
    for (const std::string_view option : optionsWithValue) {
      // Steps over the value, so with "--seed" listed, "--seed --help" prints no help.
      if (argument == option) ++i;
    }
  }
  return std::nullopt;
}
