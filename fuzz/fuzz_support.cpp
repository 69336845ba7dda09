// SPDX-License-Identifier: BSD-3-Clause
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Stops the run when a check fails, gives the process one scratch folder to write in, and deals
// out a case's bytes from front to back. Whichever call needs the folder first makes it and
// registers its removal, and later calls share it. Each draw from FuzzBytes shortens the same
// view, so the order of draws decides which bytes a value gets.
void FuzzCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

namespace {

std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/workbench-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("workbench fuzz: cannot make a scratch folder");
    std::abort();
  }
  return pattern;
}

void RemoveScratchFolder() {
  // With an error code, remove_all reports a failure there instead of throwing inside the exit
  // handler.
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  // Never destroyed: the exit handler that removes the folder needs it.
  static const std::string* const folder = [] {
    const auto* made = new std::string(MakeScratchFolder());
    // Abort runs no exit handlers, so a failed check leaves the folder and its files behind.
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return *folder;
}

void WorkInScratchFolder() {
  static const bool inScratch = chdir(ScratchFolder().c_str()) == 0;
  FUZZ_CHECK(inScratch);
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last bytes, so the check below also sees a write that fails only then.
  out.close();
  FUZZ_CHECK(out.good());
  return path.string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void CheckSessionRepeats(const std::function<SessionTraces()>& session) {
  const SessionTraces first = session();
  const SessionTraces second = session();
  FUZZ_CHECK(first.shown == second.shown);
  FUZZ_CHECK(first.written == second.written);
  FUZZ_CHECK(first.calls == second.calls);
}

uint8_t FuzzBytes::Byte() {
  if (rest.empty()) return 0;
  const uint8_t byte = static_cast<uint8_t>(rest.front());
  rest.remove_prefix(1);
  return byte;
}

int FuzzBytes::Below(int limit) {
  if (limit <= 1) return 0;
  int value = Byte();
  // One byte reaches only 255, so larger limits take a second: with limit 1000, bytes 3 and 5 give
  // 773. A limit of 1 takes none.
  if (limit > 256) value = value * 256 + Byte();
  return value % limit;
}

std::string_view FuzzBytes::Part(char separator) {
  const size_t end = rest.find(separator);
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

std::string_view FuzzBytes::Rest() {
  const std::string_view all = rest;
  rest = std::string_view();
  return all;
}
