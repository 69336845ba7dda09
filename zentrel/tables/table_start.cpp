// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/table_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shared/file_replacement.h"
#include "shared/tables/table_file.h"
#include "zentrel/tables/survey_import.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSourceNote = IMPORT_SOURCE_NOTE;
// Bounds the search in FolderFor: it tries the plain name, then "-2" up to "-1000", and gives up
// with an empty string.
constexpr int kMostNames = 1000;

// Folds only A to Z, so the locale has no effect: "T.CSV" and "t.Arff" both match.
bool EndsWithTableExtension(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.ends_with(".arff") || lower.ends_with(".csv");
}

// stat follows symbolic links, so a link to a file counts, while a folder named "x.csv" does not.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A note that cannot be opened reads as empty. That never equals a path plus newline, so FolderFor
// moves on to the next name.
std::string ReadNote(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "";
  char buffer[4096];
  const size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  return std::string(buffer, got);
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the folder and any missing parents, private to the user as the XDG
// rules ask.
bool MakePrivateFolders(const std::string& path, std::string* error) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string partial = path.substr(0, end);
    if (!partial.empty() && !IsFolder(partial) && mkdir(partial.c_str(), 0700) != 0 &&
        !(errno == EEXIST && IsFolder(partial))) {
      *error = partial + ": cannot make the folder: " + std::strerror(errno);
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// The folder for the table: the first name that this start makes (each
// name is taken by one start only, however many run at once), or that
// holds an earlier import of the same table. *made tells which.
std::string FolderFor(const std::string& source, const std::string& userFolder, bool* made,
                      std::string* error) {
  std::string base = TableBaseName(source);
  if (base.empty() || base == "." || base == "..") base = "table";
  for (int n = 1; n <= kMostNames; ++n) {
    std::string folder = userFolder;
    folder += '/';
    folder += base;
    if (n > 1) {
      folder += '-';
      folder += std::to_string(n);
    }
    if (mkdir(folder.c_str(), 0700) == 0) {
      *made = true;
      return folder;
    }
    if (errno != EEXIST) {
      *error = folder + ": cannot make the folder: " + std::strerror(errno);
      return "";
    }
    if (ReadNote(folder + "/" + kSourceNote) == source + "\n") return folder;
  }
  *error = userFolder + ": no free name for an import of " + source;
  return "";
}

}  // namespace

std::optional<std::string> TableToOpen(const std::vector<std::string>& arguments) {
  size_t first = 0;
  if (!arguments.empty() && arguments[0] == "--user-folder") first = 1;
  // A lone "--user-folder" fails here too: first is 1, so two arguments are needed.
  if (arguments.size() != first + 1) return std::nullopt;
  const std::string& argument = arguments[first];
  if (!EndsWithTableExtension(argument) || !IsRegularFile(argument)) return std::nullopt;
  return argument;
}

std::string TableUserFolder(const StartEnvironment& environment, std::string* error) {
  const std::string folder = UserFolderPath(Workbench::Zentrel, environment);
  if (folder.empty()) {
    *error = "cannot find your home folder: HOME is not set";
  } else if (!environment.xdgDataHome.starts_with("/") && !IsFolder(environment.home)) {
    // The data home's missing folders are made, but never the home itself.
    *error = "cannot find your home folder: " + environment.home + " is no folder";
    return "";
  }
  return folder;
}

TableStart ImportTableForStart(const std::string& tablePath, const std::string& userFolder,
                               const SurveyImportOptions& options) {
  TableStart start;
  std::error_code error;
  const std::string source = fs::absolute(tablePath, error).lexically_normal().string();
  if (!MakePrivateFolders(fs::absolute(userFolder, error).lexically_normal().string(),
                          &start.error)) {
    return start;
  }
  bool made = false;
  const std::string folder =
      FolderFor(source, fs::absolute(userFolder, error).string(), &made, &start.error);
  if (folder.empty()) return start;
  // The note goes first, so that a start killed before its import still
  // finds this folder again. One that cannot be written costs only a new
  // folder next time.
  const std::string note = folder + "/" + kSourceNote;
  ReplaceFileContents(note, {source, "\n"});
  const SurveyImportOutcome outcome = ImportSurvey(tablePath, folder, options);
  if (!outcome.imported) {
    if (made) {
      std::remove(note.c_str());
      rmdir(folder.c_str());
    }
    start.error = outcome.error;
    return start;
  }
  start.ok = true;
  start.folder = folder;
  start.messages = outcome.messages;
  return start;
}
