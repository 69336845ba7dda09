// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/input_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shared/test_support/test_files.h"

std::vector<InputKind> InputKinds() {
  return {{"regular", true},   {"empty", true},      {"folder", false},
          {"fifo", false},     {"dev-zero", false},  {"dev-full", false},
          {"link-loop", false}, {"sparse-2g", true}};
}

bool MakeInput(const std::string& name, const std::string& path, const std::string& regularBytes) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  if (name == "regular") {
    WriteFileBytes(path, regularBytes);
    return true;
  }
  if (name == "empty") {
    WriteFileBytes(path, "");
    return true;
  }
  if (name == "folder") return std::filesystem::create_directory(path, ignored);
  if (name == "fifo") return mkfifo(path.c_str(), 0600) == 0;
  if (name == "dev-zero") return symlink("/dev/zero", path.c_str()) == 0;
  if (name == "dev-full") return symlink("/dev/full", path.c_str()) == 0;
  if (name == "link-loop") {
    return symlink((path + ".other").c_str(), path.c_str()) == 0 &&
           (std::filesystem::remove(path + ".other", ignored), true) &&
           symlink(path.c_str(), (path + ".other").c_str()) == 0;
  }
  if (name == "sparse-2g") {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool sized = ftruncate(fd, off_t{2} << 30) == 0;
    close(fd);
    return sized;
  }
  return false;
}
