// SPDX-License-Identifier: BSD-3-Clause
#include "shared/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shared/file_calls.h"
#include "shared/write_all.h"

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path of the file that `path` names once every symbolic link in its
// last part is followed; the file need not exist (a link may point to a
// file yet to be made, which a plain write would create). False for a loop.
bool FollowLinks(const std::string& path, std::string* target) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *target = current;
      return true;
    }
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return false;
    const std::string linked(buffer.data(), static_cast<size_t>(length));
    current = linked[0] == '/' ? linked : FolderOf(current) + "/" + linked;
  }
  return false;
}

bool WritePieces(int fd, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) return false;
  }
  return true;
}

// Closes `fd`; false when the close or an earlier step failed, with errno
// of the first failure.
bool CloseKeepingError(int fd, bool done) {
  const int error = errno;
  const bool closed = CloseFile(fd) == 0;
  if (!done) errno = error;
  return closed && done;
}

// A device or a pipe cannot be replaced by a file: it is written to.
bool WriteInPlace(const std::string& path, std::initializer_list<std::string_view> pieces) {
  // A pipe with no reader is refused at once rather than waited for.
  const int fd = OpenFile(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return CloseKeepingError(fd, WritePieces(fd, pieces));
}

// Gives the new file what the old one had: its permissions, and its owner
// and group where this user may (root may; anyone may keep a group he is in).
bool TakeOverAttributes(int fd, const struct stat* old) {
  if (old == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  // Refused (EPERM), or an owner this user namespace cannot name (EINVAL):
  // the new file stays ours, in the old one's group if we may. Any other
  // failure is the file's, and the replacement fails.
  const auto notAllowed = [] { return errno == EPERM || errno == EINVAL; };
  if (fchown(fd, old->st_uid, old->st_gid) != 0) {
    if (!notAllowed()) return false;
    if (fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0 && !notAllowed()) return false;
  }
  return fchmod(fd, old->st_mode & 07777) == 0;
}

// Makes a rename in `folder` survive a crash. Some file systems cannot
// flush a folder; the rename has been done by then, so that is no failure.
void FlushFolder(const std::string& folder) {
  const int fd = OpenFile(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)FsyncFile(fd);
  CloseFile(fd);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The prefix of every temporary name of `target`'s replacements.
std::string TemporaryPrefix(const std::string& target) {
  return BaseNameOf(target) + TEMPORARY_INFIX;
}

// A name beside `target` for the complete new file, "NAME.tmp-PID-N".
std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + TEMPORARY_INFIX + std::to_string(getpid()) + "-" +
         std::to_string(counter.fetch_add(1) + 1);
}

// A save killed between naming its complete new file and the rename left
// that file behind: it is removed once the process that made it is gone.
void RemoveLeftTemporaries(const std::string& target) {
  DIR* folder = opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  const std::string prefix = TemporaryPrefix(target);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // Only "PID-N" after the prefix, digits alone: no file of the user's.
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    const auto digits = [](const std::string& text) {
      return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1)) || dash > 9) {
      continue;
    }
    const long pid = std::strtol(rest.c_str(), nullptr, 10);
    if (pid <= 0) continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(folder), name.c_str(), 0);
    }
  }
  closedir(folder);
}

// Opens the new file's descriptor. Where the file system can, the file has
// no name while it is written, so a kill leaves nothing; `*named` is true
// when it had to be made under `tempPath` at once.
int OpenNewFile(const std::string& target, const std::string& tempPath, bool* named) {
  *named = false;
  const int fd = OpenFile(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  *named = true;
  return OpenFile(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// Gives the complete unnamed file its temporary name.
bool NameNewFile(int fd, const std::string& tempPath) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (LinkFile(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Without /proc, only a process allowed to read any file may link by descriptor.
  if (errno != ENOENT) return false;
  return LinkFile(fd, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces) {
  std::string target;
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (!FollowLinks(path, &target)) {
    errno = ELOOP;
    return false;
  }
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(old.st_mode)) return WriteInPlace(target, pieces);
    // The rename would need only the folder's permission: ask for the
    // file's own, with the user's effective rights as open(2) would.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  }
  RemoveLeftTemporaries(target);

  const std::string tempPath = TemporaryName(target);
  bool named = false;
  const int fd = OpenNewFile(target, tempPath, &named);
  if (fd < 0) return false;
  bool done = TakeOverAttributes(fd, exists ? &old : nullptr);
  done = done && WritePieces(fd, pieces);
  done = done && FsyncFile(fd) == 0;
  if (!named && done) named = done = NameNewFile(fd, tempPath);
  done = CloseKeepingError(fd, done);
  done = done && RenameFile(tempPath.c_str(), target.c_str()) == 0;
  if (!done) {
    const int error = errno;
    if (named) unlink(tempPath.c_str());
    errno = error;
    return false;
  }
  FlushFolder(FolderOf(target));
  return true;
}

AppendOutcome AppendFileContents(const std::string& path, std::string_view bytes) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  // A file made here and left empty by a failure is removed again.
  bool created = true;
  int fd = OpenFile(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    // There, or a link to a file yet to be made, which a plain append makes.
    created = false;
    fd = OpenFile(path.c_str(), kFlags | O_CREAT, 0666);
  }
  if (fd < 0) return AppendOutcome::NotAppended;
  struct stat status;
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  // A pipe with no reader was refused by the open; one with a reader may
  // make the write wait, as a plain write would.
  if (!regular) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // One write, so that entries of processes appending at once never mix.
  ssize_t written;
  do {
    written = WriteFile(fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  bool done = written == static_cast<ssize_t>(bytes.size());
  if (!done) {
    const int error = written < 0 ? errno : ENOSPC;
    if (written > 0 && regular) {
      // Cut the part back off: the entry began where this write began.
      const off_t end = lseek(fd, 0, SEEK_CUR);
      if (end >= written) (void)TruncateFile(fd, end - written);
    }
    if (created && regular) unlink(path.c_str());
    CloseFile(fd);
    errno = error;
    return AppendOutcome::NotAppended;
  }
  // The entry is in the file whatever the close says.
  return CloseFile(fd) == 0 ? AppendOutcome::Appended : AppendOutcome::AppendedButNotClosed;
}
