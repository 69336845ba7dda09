// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/input_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <cstdio>

#include "shared/test_support/own_devices.h"
#include "shared/test_support/test_files.h"

namespace {

// Whether this process may make devices of its own (see own_devices.h).
bool CanMakeOwnDevices() {
  // The probe runs once in a process and its answer is kept, so the note is printed at most once.
  static const bool can = [] {
    const TempFolder probe;
    const bool made = MakeOwnDevice(OwnDevice::Null, probe.File("null"));
    if (!made) {
      std::fprintf(stderr, "note: no device of the test's own can be made here, so the inputs "
                           "dev-zero and dev-full are left out\n");
    }
    return made;
  }();
  return can;
}

}  // namespace

std::vector<InputKind> InputKinds() {
  std::vector<InputKind> kinds = {{"regular", true}, {"empty", true}, {"folder", false},
                                  {"fifo", false}};
  // The list has eight kinds where devices can be made and six elsewhere.
  if (CanMakeOwnDevices()) kinds.insert(kinds.end(), {{"dev-zero", false}, {"dev-full", false}});
  kinds.insert(kinds.end(), {{"link-loop", false}, {"sparse-2g", true}});
  return kinds;
}

bool MakeInput(const std::string& name, const std::string& path, const std::string& regularBytes) {
  std::error_code ignored;
  // Whatever stands at `path` goes first, since mkfifo, mknod and symlink fail on a name already
  // taken.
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
  if (name == "dev-zero") return MakeOwnDevice(OwnDevice::Zero, path);
  if (name == "dev-full") return MakeOwnDevice(OwnDevice::Full, path);
  if (name == "link-loop") {
    // `path` points at `path`.other and that points back, so opening either fails with ELOOP. A
    // left-over `path`.other is removed in between; the comma expression gives true whether or not
    // there was one.
    return symlink((path + ".other").c_str(), path.c_str()) == 0 &&
           (std::filesystem::remove(path + ".other", ignored), true) &&
           symlink(path.c_str(), (path + ".other").c_str()) == 0;
  }
  if (name == "sparse-2g") {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The shift is done in off_t because 2 << 30, which is 2147483648, does not fit a 32-bit int.
    // Growing a file this way writes no data.
    const bool sized = ftruncate(fd, off_t{2} << 30) == 0;
    close(fd);
    return sized;
  }
  // An unknown name gives the same false as a kind that cannot be made.
  return false;
}
