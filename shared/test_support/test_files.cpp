// SPDX-License-Identifier: BSD-3-Clause
#include "shared/test_support/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gives tests folders and files on the real file system. The folder classes undo in their
// destructors what their constructors did, while a folder made by MakeTempDir stays until the same
// process asks for that name again or someone removes it.
std::string MakeTempDir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

TempFolder::TempFolder() {
  // mkdtemp writes the chosen name over the X's in place. When it fails, `path` stays empty and
  // the destructor removes nothing.
  std::string pattern = std::string(::testing::TempDir()) + "workbench-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

WorkingFolder::WorkingFolder(const std::string& folder)
    : previous(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
  // The overload with an error code does not throw for a file system error, which would end the
  // program from a destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }
