/*
 * Gives tests a scratch folder, a temporary change of the current folder and whole-file byte
 * access. Both classes undo their work in the destructor, so objects must be destroyed in reverse
 * order of creation, as locals are: the current folder is left before it is removed.
 */
#include "vorlix/tests/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempFolder::TempFolder() {
  std::string pattern = std::string(::testing::TempDir()) + "vorlix-XXXXXX";
  // mkdtemp replaces the X's in place. On failure path stays empty, and the destructor then
  // removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

WorkingFolder::WorkingFolder(const std::string& folder)
    : previous(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  // A file that cannot be opened reads as an empty string, just like an empty one.
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }
