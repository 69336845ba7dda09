// SPDX-License-Identifier: BSD-3-Clause
#include "shared/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

// Passes file operations on to the system, after asking Strikes whether this call is the one to
// fail. If it is, the wrapper returns -1 with the planned errno and leaves the system call out;
// only CloseFile still does its work. One plan, guarded by planLock, serves the whole process: it
// comes from the environment at the first call or from InjectFileFault, and disarms itself once it
// has struck.
constexpr const char* kCallNames[FILE_CALL_KINDS] = {"open",  "write",     "fsync", "rename",
                                                     "close", "ftruncate", "link"};

struct FaultPlan {
  bool armed = false;
  FileCall kind = FileCall::Open;
  long remaining = 0;  // calls of `kind` until the one that fails
  int error = 0;
  bool struck = false;
  std::string marker;
};

std::mutex planLock;
FaultPlan plan;
bool planRead = false;

int ErrorNamed(std::string_view name) {
  if (name == "ENOSPC") return ENOSPC;
  if (name == "EIO") return EIO;
  if (name == "EINTR") return EINTR;
  return 0;
}

// Reads WORKBENCH_FILE_FAULT once; a value that does not parse arms nothing.
void ReadPlanFromEnvironment() {
  // Set before the parsing, so that a missing or malformed value is not looked up again at every
  // call. The caller holds planLock.
  planRead = true;
  const char* text = std::getenv("WORKBENCH_FILE_FAULT");
  if (text == nullptr) return;
  char kind[16] = {};
  char error[16] = {};
  char marker[4096] = {};
  long nth = 0;
  // The marker is optional, so three fields are enough; it ends at white space, so its path cannot
  // contain a space.
  if (std::sscanf(text, "%15s %ld %15s %4095s", kind, &nth, error, marker) < 3) return;
  for (int k = 0; k < FILE_CALL_KINDS; ++k) {
    if (std::string_view(kind) == kCallNames[k] && ErrorNamed(error) != 0 && nth > 0) {
      plan = FaultPlan{true, static_cast<FileCall>(k), nth, ErrorNamed(error), false, marker};
    }
  }
}

std::atomic<void (*)(FileCall)> observer{nullptr};

// True when this call of `kind` is the one to fail; errno is set then.
bool Strikes(FileCall kind) {
  // Called before the lock is taken, so the observer may itself use InjectFileFault or
  // FileFaultStruck.
  if (const auto watch = observer.load()) watch(kind);
  const std::lock_guard<std::mutex> hold(planLock);
  if (!planRead) ReadPlanFromEnvironment();
  // The count drops only for an armed plan of the same kind. With "write 3 EIO" two writes take it
  // from 3 to 1 and pass, opens in between do not count, and the third write brings it to 0 and
  // fails.
  if (!plan.armed || plan.kind != kind || --plan.remaining > 0) return false;
  plan.armed = false;
  plan.struck = true;
  if (!plan.marker.empty()) {
    // Plain open and close: OpenFile would come back into Strikes and lock planLock a second time.
    // Both may change errno, so it is set after them.
    const int fd = open(plan.marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
  errno = plan.error;
  return true;
}

}  // namespace

int OpenFile(const char* path, int flags, mode_t mode) {
  if (Strikes(FileCall::Open)) return -1;
  return open(path, flags, mode);
}

ssize_t WriteFile(int fd, const void* bytes, size_t size) {
  if (Strikes(FileCall::Write)) return -1;
  return write(fd, bytes, size);
}

int FsyncFile(int fd) {
  if (Strikes(FileCall::Fsync)) return -1;
  return fsync(fd);
}

int RenameFile(const char* from, const char* to) {
  if (Strikes(FileCall::Rename)) return -1;
  return rename(from, to);
}

int RenameFileWithFlags(const char* from, const char* to, unsigned flags) {
  if (Strikes(FileCall::Rename)) return -1;
#ifdef __EMSCRIPTEN__
  // The web page's memory file system has no renameat2: callers take the
  // way a file system without its flags allows.
  (void)from;
  (void)to;
  (void)flags;
  errno = ENOSYS;
  return -1;
#else
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
#endif
}

int CloseFile(int fd) {
  if (Strikes(FileCall::Close)) {
    // The real close may overwrite the planned errno, so it is kept and put back.
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return close(fd);
}

int TruncateFile(int fd, off_t length) {
  if (Strikes(FileCall::Ftruncate)) return -1;
  return ftruncate(fd, length);
}

int LinkFile(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (Strikes(FileCall::Link)) return -1;
  return linkat(fromFolder, from, toFolder, to, flags);
}

void InjectFileFault(FileCall kind, long nth, int error) {
  const std::lock_guard<std::mutex> hold(planLock);
  // Keeps a later first call from replacing this plan with the environment's.
  planRead = true;
  plan = FaultPlan{nth > 0, kind, nth, error, false, ""};
}

bool FileFaultStruck() {
  const std::lock_guard<std::mutex> hold(planLock);
  return plan.struck;
}

void SetFileCallObserver(void (*callback)(FileCall kind)) { observer = callback; }

const char* FileCallName(FileCall kind) { return kCallNames[static_cast<int>(kind)]; }

std::string FileErrorText(int error) {
  if (error == NOT_A_REGULAR_FILE) return "not a regular file";
  if (error == EMPTY_IMAGE) return "the plane has no pixels";
  return std::strerror(error);
}
