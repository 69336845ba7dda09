// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/own_devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct DeviceNumbers {
  unsigned major;
  unsigned minor;
  const char* machinePath;
};

// Linux's memory devices keep these numbers on every machine.
DeviceNumbers NumbersOf(OwnDevice kind) {
  switch (kind) {
    case OwnDevice::Full:
      return {1, 7, "/dev/full"};
    case OwnDevice::Zero:
      return {1, 5, "/dev/zero"};
    case OwnDevice::Null:
      break;
  }
  return {1, 3, "/dev/null"};
}

}  // namespace

bool MakeOwnDevice(OwnDevice kind, const std::string& path) {
  const DeviceNumbers numbers = NumbersOf(kind);
  if (mknod(path.c_str(), S_IFCHR | 0600, makedev(numbers.major, numbers.minor)) == 0) {
    // A file system mounted without devices lets the node be made but not opened.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && chmod(path.c_str(), 0666) == 0) {
      close(fd);
      return true;
    }
    if (fd >= 0) close(fd);
    unlink(path.c_str());
    return false;
  }
  // Root without the right to make nodes may still change the machine's.
  if (geteuid() == 0) return false;
  return symlink(numbers.machinePath, path.c_str()) == 0;
}
