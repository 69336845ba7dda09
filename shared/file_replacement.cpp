#include "shared/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// A device or a pipe cannot be replaced by a file: it is written to.
bool WriteInPlace(const std::string& path, std::initializer_list<std::string_view> pieces) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WritePieces(fd, pieces);
  return close(fd) == 0 && written;
}

// Gives the new file what the old one had: its permissions, and its owner
// and group where this user may (root may; anyone may keep a group he is in).
bool TakeOverAttributes(int fd, const struct stat* old) {
  if (old == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  if (fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Not allowed: the new file stays ours, in the old one's group if we may.
    (void)fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  }
  return fchmod(fd, old->st_mode & 07777) == 0;
}

// Makes a rename in `folder` survive a crash. Some file systems cannot
// flush a folder; the rename has been done by then, so that is no failure.
void FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces) {
  std::string target;
  if (path.empty() || !FollowLinks(path, &target)) return false;
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return false;
    if (!S_ISREG(old.st_mode)) return WriteInPlace(target, pieces);
    // The rename would need only the folder's permission: ask for the
    // file's own, with the user's effective rights as open(2) would.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  }

  std::string tempPath = target + ".tmp-XXXXXX";
  const int fd = mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = TakeOverAttributes(fd, exists ? &old : nullptr);
  written = written && WritePieces(fd, pieces);
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(tempPath.c_str(), target.c_str()) != 0) {
    std::remove(tempPath.c_str());
    return false;
  }
  FlushFolder(FolderOf(target));
  return true;
}
