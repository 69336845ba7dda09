// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/table_start.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "shared/file_replacement.h"
#include "shared/tables/table_file.h"
#include "zentrel/tables/survey_import.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSourceNote = IMPORT_SOURCE_NOTE;
constexpr int kMostNames = 1000;

bool EndsWithTableExtension(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.ends_with(".arff") || lower.ends_with(".csv");
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ReadNote(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "";
  char buffer[4096];
  const size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  return std::string(buffer, got);
}

// The folder for the table: the first name free or holding its own import.
std::string FolderFor(const std::string& source, const std::string& userFolder) {
  std::string base = TableBaseName(source);
  if (base.empty() || base == "." || base == "..") base = "table";
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string folder = userFolder + "/" + base + (n == 1 ? "" : "-" + std::to_string(n));
    std::error_code error;
    if (!fs::exists(folder, error)) return folder;
    if (ReadNote(folder + "/" + kSourceNote) == source + "\n") return folder;
  }
  return "";
}

}  // namespace

std::optional<std::string> TableToOpen(const std::vector<std::string>& arguments) {
  size_t first = 0;
  if (!arguments.empty() && arguments[0] == "--user-folder") first = 1;
  if (arguments.size() != first + 1) return std::nullopt;
  const std::string& argument = arguments[first];
  if (!EndsWithTableExtension(argument) || !IsRegularFile(argument)) return std::nullopt;
  return argument;
}

TableStart ImportTableForStart(const std::string& tablePath, const std::string& userFolder,
                               const SurveyImportOptions& options) {
  TableStart start;
  std::error_code error;
  const std::string source = fs::absolute(tablePath, error).lexically_normal().string();
  fs::create_directories(userFolder, error);
  if (error) {
    start.error = userFolder + ": cannot make the folder: " + error.message();
    return start;
  }
  const std::string folder = FolderFor(source, fs::absolute(userFolder, error).string());
  if (folder.empty()) {
    start.error = userFolder + ": no free name for an import of " + tablePath;
    return start;
  }
  const SurveyImportOutcome outcome = ImportSurvey(tablePath, folder, options);
  if (!outcome.imported) {
    start.error = outcome.error;
    return start;
  }
  // A note that cannot be written costs only a new folder next time.
  ReplaceFileContents(folder + "/" + kSourceNote, {source, "\n"});
  start.ok = true;
  start.folder = folder;
  start.messages = outcome.messages;
  return start;
}
