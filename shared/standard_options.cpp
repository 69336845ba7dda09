#include "shared/standard_options.h"

#include <cstdio>
#include <string_view>

#include "shared/workbench_version.h"

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, const char* helpText) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool help = argument == "--help";
    if (!help && argument != "--version") continue;
    if (help) {
      std::fputs(helpText, stdout);
    } else {
      std::printf("%s\n%s\n", WORKBENCH_VERSION, WorkbenchPackageVersion());
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}
