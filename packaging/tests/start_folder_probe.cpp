// SPDX-License-Identifier: BSD-3-Clause
// Starts as a window program would, in the folder its arguments name, and
// says where it landed: for the install test, which runs it from an install
// prefix to check that the samples are found there.
//
//   start_folder_probe zentrel|vorlix [ARGUMENT...]
#include <cstdio>
#include <string>
#include <vector>

#include "shared/start_folder.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: start_folder_probe zentrel|vorlix [ARGUMENT...]\n");
    return 2;
  }
  const std::string program = argv[1];
  const Workbench workbench = program == "vorlix" ? Workbench::Vorlix : Workbench::Zentrel;
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  const StartFolder start =
      EnterStartFolder(workbench, arguments, ProcessStartEnvironment(workbench));
  if (!start.ok) {
    std::fprintf(stderr, "%s\n", start.message.c_str());
    return 2;
  }
  std::printf("folder %s\n", start.folder.c_str());
  for (const std::string& copied : start.samplesCopied) std::printf("copied %s\n", copied.c_str());
  if (!start.trainingSetFile.empty()) std::printf("open %s\n", start.trainingSetFile.c_str());
  return 0;
}
