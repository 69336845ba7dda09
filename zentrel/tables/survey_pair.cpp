// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/survey_pair.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "shared/c_format.h"
#include "shared/file_calls.h"
#include "shared/file_replacement.h"
#include "zentrel/data/survey_pair_marker.h"

namespace {

// The note of number bins goes with the pair it names: an import never
// carries an older one into its folder.
constexpr const char* kPairFiles[] = {"data.txt", "info.txt", NUMBER_BINS_FILE, SURVEY_PAIR_MARKER};

std::atomic<unsigned> freshCount{0};

bool IsPairFile(std::string_view name) {
  for (const std::string_view file : kPairFiles) {
    // Or a replacement's temporary file of it, left by a kill while named.
    if (name == file || (name.starts_with(file) && name.substr(file.size()).starts_with(
                                                       TEMPORARY_INFIX))) {
      return true;
    }
  }
  return false;
}

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + ": " + FileErrorText(error);
}

// An id no other import shares: random where the system gives it, else the
// process and the time.
std::string ImportId() {
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    const unsigned long long mix = static_cast<unsigned long long>(getpid()) << 40 ^
                                   static_cast<unsigned long long>(time(nullptr)) ^
                                   static_cast<unsigned long long>(freshCount.load()) << 20;
    std::memcpy(bytes, &mix, sizeof bytes);
  }
  std::string id;
  for (const unsigned char byte : bytes) id += CFormat("%02x", byte);
  return id;
}

// Moves `from` to `to` unless something is there already; where the file
// system has no such rename, after a look that nothing is.
bool MoveUnlessTaken(const std::string& from, const std::string& to) {
  if (RenameFileWithFlags(from.c_str(), to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat status {};
  return lstat(to.c_str(), &status) != 0 && errno == ENOENT &&
         RenameFile(from.c_str(), to.c_str()) == 0;
}

// The folder that old ("data" where it was replaced) leaves behind: what
// is not the pair goes into `live`, the pair's files are removed, and the
// folder with them; anything that cannot be moved keeps the folder.
void PutAway(const std::string& old, const std::string& live) {
  DIR* folder = opendir(old.c_str());
  if (folder == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(folder);
  for (const std::string& name : names) {
    const std::string path = old + "/" + name;
    if (IsPairFile(name)) {
      unlink(path.c_str());
    } else {
      MoveUnlessTaken(path, live + "/" + name);
    }
  }
  rmdir(old.c_str());
}

// Folders "data.tmp-PID-N" of imports whose process is gone.
void PutAwayLeftovers(const std::string& parent, const std::string& base) {
  DIR* folder = opendir(parent.c_str());
  if (folder == nullptr) return;
  const std::string prefix = base + TEMPORARY_INFIX;
  std::vector<std::string> left;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
    if (pid <= 0 || pid > INT_MAX || *end != '-') continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    left.emplace_back(name);
  }
  closedir(folder);
  for (const std::string& name : left) PutAway(parent + "/" + name, parent + "/" + base);
}

bool MakeFolder(const std::string& path, mode_t mode, std::string* error) {
  if (mkdir(path.c_str(), mode) == 0) return true;
  struct stat status {};
  if (errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
  *error = path + ": cannot make the folder: " + std::strerror(errno == EEXIST ? ENOTDIR : errno);
  return false;
}

bool FlushFolder(const std::string& path) {
  const int fd = OpenFile(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = FsyncFile(fd) == 0;
  return CloseFile(fd) == 0 && flushed;
}

// Puts `fresh` in the place of `target`: a rename that replaces nothing when
// there is no target, an exchange of the two folders when there is one; on a
// file system without either, the old folder first goes aside, so that a
// reader finds the old pair, none or the new one, never a mix.
bool SwitchIn(const std::string& fresh, const std::string& target, const std::string& aside) {
  if (RenameFileWithFlags(fresh.c_str(), target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST || errno == ENOTEMPTY) {
    if (RenameFileWithFlags(fresh.c_str(), target.c_str(), RENAME_EXCHANGE) == 0) return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat status {};
  const bool moved = lstat(target.c_str(), &status) == 0;
  if (moved && RenameFile(target.c_str(), aside.c_str()) != 0) return false;
  if (RenameFile(fresh.c_str(), target.c_str()) == 0) return true;
  const int error = errno;
  if (moved) RenameFile(aside.c_str(), target.c_str());
  errno = error;
  return false;
}

bool WriteSurveyFolder(const std::string& folder, const std::string& dataBytes,
                       const std::string& codebookBytes,
                       const std::optional<NumberBinCounts>& numberBins, mode_t folderMode,
                       std::string* error) {
  if (!MakeFolder(folder, folderMode, error)) return false;
  const std::string named = folder + "/data";
  std::string target = named;
  struct stat status {};
  if (lstat(named.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    char* real = realpath(named.c_str(), nullptr);
    if (real != nullptr) target = real;
    std::free(real);
  }
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && !S_ISDIR(status.st_mode)) {
    *error = named + ": cannot make the folder: " + std::strerror(ENOTDIR);
    return false;
  }
  // Something in a file's place that no rename should carry away.
  for (const char* file : {"info.txt", "data.txt"}) {
    struct stat fileStatus {};
    if (exists && stat((target + "/" + file).c_str(), &fileStatus) == 0 &&
        !S_ISREG(fileStatus.st_mode)) {
      *error = CannotWrite(named + "/" + file,
                           S_ISDIR(fileStatus.st_mode) ? EISDIR : NOT_A_REGULAR_FILE);
      return false;
    }
  }
  const size_t slash = target.rfind('/');
  const std::string parent = target.substr(0, slash);
  const std::string base = target.substr(slash + 1);
  PutAwayLeftovers(parent, base);

  const std::string fresh = CFormat("%s%s%ld-%u", target.c_str(), TEMPORARY_INFIX,
                                    static_cast<long>(getpid()), freshCount++);
  const mode_t mode = exists ? status.st_mode & 07777 : 0777;
  if (mkdir(fresh.c_str(), mode) != 0) {
    *error = CannotWrite(named, errno);
    return false;
  }
  if (exists) chmod(fresh.c_str(), mode);
  const std::string id = ImportId();
  const std::string marker = SurveyPairMarkerText(id, dataBytes.size(), codebookBytes.size());
  const std::string note = numberBins ? NumberBinsText(id, *numberBins) : std::string();
  // The marker last: it names a folder whose files are all written.
  const struct {
    const char* name;
    const std::string& bytes;
    bool written;
  } files[] = {{"info.txt", codebookBytes, true},
               {"data.txt", dataBytes, true},
               {NUMBER_BINS_FILE, note, numberBins.has_value()},
               {SURVEY_PAIR_MARKER, marker, true}};
  for (const auto& file : files) {
    if (!file.written) continue;
    errno = 0;
    if (!ReplaceFileContents(fresh + "/" + file.name, {file.bytes})) {
      *error = CannotWrite(named + "/" + file.name, errno ? errno : EIO);
      PutAway(fresh, target);
      return false;
    }
  }
  errno = 0;
  if (!SwitchIn(fresh, target, fresh + "-old")) {
    *error = CannotWrite(named, errno ? errno : EIO);
    PutAway(fresh, target);
    return false;
  }
  // The old pair is now at `fresh` (or beside it): the switch holds once the
  // parent folder is on the disk.
  const bool flushed = FlushFolder(parent);
  PutAway(fresh, target);
  PutAway(fresh + "-old", target);
  if (!flushed) {
    *error = CannotWrite(named, errno ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

bool WriteSurveyPair(const std::string& folder, const std::string& dataBytes,
                     const std::string& codebookBytes, mode_t folderMode, std::string* error) {
  return WriteSurveyFolder(folder, dataBytes, codebookBytes, std::nullopt, folderMode, error);
}

bool WriteSurveyPair(const std::string& folder, const std::string& dataBytes,
                     const std::string& codebookBytes, const NumberBinCounts& numberBins,
                     mode_t folderMode, std::string* error) {
  return WriteSurveyFolder(folder, dataBytes, codebookBytes, numberBins, folderMode, error);
}
