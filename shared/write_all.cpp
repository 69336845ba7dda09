// SPDX-License-Identifier: BSD-3-Clause
#include "shared/write_all.h"

#include <cerrno>

#include "shared/file_calls.h"

// Moves through the bytes by as many as each write took; empty input returns true without a write.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = WriteFile(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      // A write of zero bytes is no error to the system and sets no errno, so one is given here.
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}
