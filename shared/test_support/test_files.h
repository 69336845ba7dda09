// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

// Files and folders for tests that work on real files.

// A fresh empty folder under the test temporary directory, named after
// `name` and the process, emptied if it was left over.
std::string MakeTempDir(const std::string& name);

// A fresh folder under the test temporary directory, removed with its
// contents when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string File(const std::string& name) const { return path + "/" + name; }

 private:
  std::string path;
};

// Works in a folder for the lifetime of the object, as the programs work in
// theirs, then goes back.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder);
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string previous;
};

// Writes `bytes` to `path` unchanged, creating the file's folder.
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
