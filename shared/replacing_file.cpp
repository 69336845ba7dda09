/*
 * Puts new contents in place of a file by way of a temporary one in the same folder, so that the
 * final rename stays within one file system. The temporary file gets its mode and all its bytes
 * and is closed before the rename, and a failure at any of these steps deletes it.
 */
#include "shared/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The mode of the file being replaced, or the one a new file would get.
mode_t ModeForReplacement(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteBytesReplacing(const std::string& path, std::string_view bytes) {
  std::string tempPath = path + ".tmp-XXXXXX";
  const int fd = mkstemp(tempPath.data());
  if (fd < 0) return false;
  // mkstemp creates the file with mode 0600, so the mode has to be set explicitly.
  bool written = fchmod(fd, ModeForReplacement(path)) == 0 && WriteAll(fd, bytes);
  // close stands first so that it runs even after a failed write.
  written = close(fd) == 0 && written;
  if (!written || std::rename(tempPath.c_str(), path.c_str()) != 0) {
    std::remove(tempPath.c_str());
    return false;
  }
  return true;
}
