// SPDX-License-Identifier: BSD-3-Clause
// Feeds files to a fuzz harness outside libFuzzer, as the test suite does
// with the seed corpora and the findings kept as regressions: each argument
// is a file or a folder of files. Any failed check or sanitizer report ends
// the run; a missing argument is an error, so a test cannot pass on nothing.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument) {
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::is_directory(argument)) {
    for (const auto& entry : std::filesystem::directory_iterator(argument)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
  } else if (std::filesystem::is_regular_file(argument)) {
    inputs.push_back(argument);
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  // A harness may change the working folder: every path is made whole first.
  std::vector<std::filesystem::path> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(std::filesystem::absolute(argv[i]));
  int replayed = 0;
  for (const std::filesystem::path& argument : arguments) {
    const std::vector<std::filesystem::path> inputs = InputsOf(argument);
    if (inputs.empty()) {
      std::fprintf(stderr, "replay: nothing to replay in %s\n", argument.c_str());
      return 1;
    }
    for (const std::filesystem::path& input : inputs) {
      std::ifstream in(input, std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string bytes = buffer.str();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
