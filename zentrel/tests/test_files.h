#pragma once

#include <string>

// A fresh empty directory under the test's temporary directory.
std::string MakeTempDir(const std::string& name);

// Writes `bytes` to `path` unchanged, creating the file's directory.
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// Works inside a directory for its lifetime, as the programs work in theirs.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::string& dir);
  ~ScopedWorkingDir();
  ScopedWorkingDir(const ScopedWorkingDir&) = delete;
  ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

 private:
  std::string previous;
};
