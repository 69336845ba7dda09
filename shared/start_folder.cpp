// SPDX-License-Identifier: BSD-3-Clause
#include "shared/start_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "shared/c_format.h"
#include "shared/write_all.h"

namespace fs = std::filesystem;

// Where the samples lie from the executable's folder: the data folder of the
// install prefix relative to its bin folder ("../share").
#ifndef WORKBENCH_BIN_TO_DATA_DIR
#define WORKBENCH_BIN_TO_DATA_DIR "../share"
#endif

namespace {

struct ProgramFacts {
  const char* name;
  // Where in the user's folder the samples go.
  const char* samplesTarget;
  bool takesTrainingSet;
  // The extension of the installed samples.
  const char* sampleExtension;
};

ProgramFacts FactsOf(Workbench workbench) {
  if (workbench == Workbench::Zentrel) return {"zentrel", "data", false, ".txt"};
  return {"vorlix", "", true, ".vxt"};
}

std::string ErrorText(int error) { return std::strerror(error); }

bool IsFolder(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as one. A path that cannot be
  // examined does not.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string CurrentFolder() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  // Empty on failure; Absolute then leaves a relative path as it is.
  return error ? std::string() : current.string();
}

// The user's folder under the XDG data home; empty when there is no home.
std::string UserFolder(const ProgramFacts& facts, const StartEnvironment& environment) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (!environment.xdgDataHome.empty() && environment.xdgDataHome[0] == '/') {
    // An XDG_DATA_HOME of "/srv/data" gives "/srv/data/vorlix".
    return environment.xdgDataHome + "/" + facts.name;
  }
  if (environment.home.empty()) return "";
  return environment.home + "/.local/share/" + facts.name;
}

// Makes the folder and any missing parents, private to the user as the XDG
// rules ask. False with the reason when that fails.
bool MakeFolders(const std::string& path, std::string* reason) {
  std::string partial;
  size_t from = 0;
  // Takes the path one component longer each time: "/a/b" is tried as "", "/a" and "/a/b". After
  // the last one `from` is size + 1, which ends the loop.
  while (from <= path.size()) {
    const size_t slash = path.find('/', from);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    partial = path.substr(0, end);
    from = end + 1;
    // The empty part stands before a leading slash. Folders that exist keep their mode.
    if (partial.empty() || IsFolder(partial)) continue;
    if (mkdir(partial.c_str(), 0700) == 0) continue;
    // Saved at once, because the stat inside IsFolder may overwrite errno.
    const int error = errno;
    // Another process may have made it meanwhile.
    if (error == EEXIST && IsFolder(partial)) continue;
    *reason = "cannot create " + partial + ": " + ErrorText(error);
    return false;
  }
  return true;
}

bool IsSampleName(const ProgramFacts& facts, const fs::path& name) {
  return name.extension() == facts.sampleExtension;
}

// A folder holds the user's own files of the samples' kind: named as the
// samples are, or ".txt", as training sets were named before they had an
// extension of their own.
bool HoldsSampleKind(const ProgramFacts& facts, const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    if (IsSampleName(facts, name) || name.extension() == ".txt") return true;
  }
  return false;
}

// Copies `from` to `to`, which must not exist yet: the new file is created
// exclusively, so nothing of the user's is ever written over, and a copy
// that fails half-way is removed.
bool CopyNewFile(const std::string& from, const std::string& to, std::string* reason) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *reason = "cannot read the sample " + from + ": " + ErrorText(errno);
    return false;
  }
  // O_EXCL makes the open fail if the name exists in any form, even as a dangling link. The umask
  // takes its bits off 0666.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    *reason = "cannot create " + to + ": " + ErrorText(errno);
    // The reason is put together before this close, which could change errno.
    close(in);
    return false;
  }
  char buffer[65536];
  bool copied = true;
  int error = 0;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal cut the read short before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      error = errno;
      copied = false;
      break;
    }
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(got)))) {
      error = errno;
      copied = false;
      break;
    }
  }
  close(in);
  // Some file systems report a failed write only at close. After an earlier failure that first
  // error is kept as the reason.
  if (close(out) != 0 && copied) {
    error = errno;
    copied = false;
  }
  if (!copied) {
    // The exclusive open means this call made the file, so no file of the user's is removed here.
    unlink(to.c_str());
    *reason = "cannot copy the sample " + from + " to " + to + ": " + ErrorText(error);
  }
  return copied;
}

// Fills the user's folder with the installed samples when it holds none of
// their kind. False with the reason when the samples cannot be had.
bool SeedUserFolder(const ProgramFacts& facts, const std::string& folder,
                    const StartEnvironment& environment, StartFolder* start,
                    std::string* reason) {
  const std::string target =
      facts.samplesTarget[0] == '\0' ? folder : folder + "/" + facts.samplesTarget;
  if (!MakeFolders(target, reason)) return false;
  if (HoldsSampleKind(facts, target)) return true;

  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(environment.samplesFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (IsSampleName(facts, it->path().filename()) && it->is_regular_file(typeError)) {
      names.push_back(it->path().filename().string());
    }
  }
  if (error || names.empty()) {
    *reason = "cannot find the installed samples in " + environment.samplesFolder;
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string to = target + "/" + name;
    if (!CopyNewFile(environment.samplesFolder + "/" + name, to, reason)) {
      // Half a sample set would pass for the user's own next time: the files
      // this start made go again.
      for (const std::string& copied : start->samplesCopied) unlink(copied.c_str());
      start->samplesCopied.clear();
      return false;
    }
    start->samplesCopied.push_back(to);
  }
  return true;
}

StartFolder Failed(const ProgramFacts& facts, const std::string& reason) {
  StartFolder start;
  // The program's name goes in front, as in "vorlix: more than one training set to open".
  start.message = std::string(facts.name) + ": " + reason;
  return start;
}

std::string Absolute(const std::string& path, const std::string& base) {
  // An empty path stays empty, so that no file named does not turn into the base folder.
  if (path.empty() || path[0] == '/' || base.empty()) return path;
  return base + "/" + path;
}

}  // namespace

std::string UserFolderPath(Workbench workbench, const StartEnvironment& environment) {
  return UserFolder(FactsOf(workbench), environment);
}

std::string StartUsage(Workbench workbench) {
  return workbench == Workbench::Zentrel
             ? "usage: zentrel [DIR | --user-folder]"
             : "usage: vorlix [DIR | --user-folder] [TRAINING-SET-FILE]";
}

const char* StartHelpText(Workbench workbench) {
  if (workbench == Workbench::Zentrel) {
    return "usage: zentrel [DIR | --user-folder]\n"
           "       zentrel [--user-folder] TABLE.arff | TABLE.csv\n"
           "\n"
           "Opens the Data dialog on the survey in data/data.txt and data/info.txt.\n"
           "An ARFF or CSV table is first imported as a survey into a folder of its\n"
           "own under $XDG_DATA_HOME/zentrel, named after the table.\n"
           "\n"
           "  DIR            start in the folder DIR instead of the current folder\n"
           "  --user-folder  start in $XDG_DATA_HOME/zentrel (~/.local/share/zentrel),\n"
           "                 which the first start fills with the sample survey\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and the package version, and exit\n";
  }
  return "usage: vorlix [DIR | --user-folder] [TRAINING-SET-FILE]\n"
         "\n"
         "Opens the plane, with the training set TRAINING-SET-FILE when one is named;\n"
         "a CSV or ARFF table's first two numeric columns and its class are scaled\n"
         "into the plane.\n"
         "\n"
         "  DIR            start in the folder DIR instead of the current folder\n"
         "  --user-folder  start in $XDG_DATA_HOME/vorlix (~/.local/share/vorlix),\n"
         "                 which the first start fills with the sample training sets\n"
         "  --help         print this help and exit\n"
         "  --version      print the version and the package version, and exit\n";
}

StartEnvironment ProcessStartEnvironment(Workbench workbench) {
  StartEnvironment environment;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) environment.xdgDataHome = xdg;
  if (const char* home = std::getenv("HOME")) environment.home = home;
  // With HOME unset or empty, the password database is asked for the user's home.
  if (environment.home.empty()) {
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
      environment.home = entry->pw_dir;
    }
  }
  std::error_code error;
  // On Linux this link leads to the running executable, so the samples are found from where the
  // program is installed and not from the current folder.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // With "../share", an executable /usr/bin/vorlix gives /usr/bin/../share/vorlix, which is
    // normalised to /usr/share/vorlix by its text alone, without looking at the disk.
    environment.samplesFolder = (executable.parent_path() / WORKBENCH_BIN_TO_DATA_DIR /
                                 FactsOf(workbench).name)
                                    .lexically_normal()
                                    .string();
  }
  return environment;
}

StartFolder EnterStartFolder(Workbench workbench, const std::vector<std::string>& arguments,
                             const StartEnvironment& environment) {
  const ProgramFacts facts = FactsOf(workbench);
  bool userFolder = false;
  std::string folder;
  std::string file;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument == USER_FOLDER_ARGUMENT) {
      if (userFolder || !folder.empty()) return Failed(facts, "more than one start folder");
      userFolder = true;
      continue;
    }
    if (!optionsEnded && !argument.empty() && argument[0] == '-') {
      return Failed(facts, "unknown option " + argument + "; " + StartUsage(workbench));
    }
    if (argument.empty()) return Failed(facts, "an empty argument names no folder");
    if (IsFolder(argument)) {
      if (userFolder || !folder.empty()) {
        const std::string first = userFolder ? std::string(USER_FOLDER_ARGUMENT) : folder;
        // vorlix's second name is most likely meant as the training set.
        return Failed(facts, facts.takesTrainingSet
                                 ? PrintableText(argument) +
                                       " is a folder, not a training set to open (the start "
                                       "folder is " + PrintableText(first) + ")"
                                 : "more than one start folder: " + PrintableText(first) +
                                       " and " + PrintableText(argument));
      }
      folder = argument;
      continue;
    }
    if (!facts.takesTrainingSet || argument.back() == '/') {
      struct stat status {};
      if (stat(argument.c_str(), &status) != 0) {
        return Failed(facts, "cannot start in " + argument + ": " + ErrorText(errno));
      }
      return Failed(facts, argument + " is not a folder");
    }
    if (!file.empty()) return Failed(facts, "more than one training set to open");
    file = argument;
  }

  StartFolder start;
  // A file named relative to where the program was started stays the same
  // file after the change of folder.
  start.trainingSetFile = Absolute(file, CurrentFolder());
  if (userFolder) {
    folder = UserFolder(facts, environment);
    if (folder.empty()) return Failed(facts, "cannot find your home folder: HOME is not set");
    // The data home's missing folders are made, but never the home itself:
    // as root a mistyped HOME would otherwise become a folder of root's.
    if (environment.xdgDataHome.empty() || environment.xdgDataHome[0] != '/') {
      if (!IsFolder(environment.home)) {
        return Failed(facts, "cannot find your home folder: " + environment.home + " is no folder");
      }
    }
    std::string reason;
    if (!MakeFolders(folder, &reason) ||
        !SeedUserFolder(facts, folder, environment, &start, &reason)) {
      return Failed(facts, reason);
    }
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    return Failed(facts, "cannot start in " + folder + ": " + ErrorText(errno));
  }
  start.folder = CurrentFolder();
  start.ok = true;
  return start;
}
