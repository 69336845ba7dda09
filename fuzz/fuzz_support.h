// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What every fuzz harness shares: a check that stops the run with a
// message, a private folder for the files a harness writes, and ways to cut
// the fuzzer's bytes into the parts of one case.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Stops the run as a finding when `condition` is false: a harness checks
// results, not only that nothing crashed.
#define FUZZ_CHECK(condition)                                            \
  do {                                                                   \
    if (!(condition)) FuzzCheckFailed(#condition, __FILE__, __LINE__);   \
  } while (0)

[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

// A folder of this process alone, made on first use and removed at exit.
// The session harnesses work in it, as the programs work in theirs.
const std::string& ScratchFolder();

// Makes the scratch folder the working folder (once per process), where the
// programs' fixed paths ("data/...", "log.txt") then lead.
void WorkInScratchFolder();

// Writes `bytes` unchanged to `name` inside the scratch folder (creating its
// folders) and returns the file's path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
std::string ReadWholeFile(const std::string& path);

// What a whole session leaves behind: the text its window showed last, the
// file it wrote, and every request it made of the window, in order.
struct SessionTraces {
  std::string shown;
  std::string written;
  std::vector<std::string> calls;
};

// Runs `session` twice: a session on a frozen clock is reproducible, so the
// second run must leave the same traces as the first.
void CheckSessionRepeats(const std::function<SessionTraces()>& session);

// Reads the fuzzer's bytes from the front, as a case needs them; past the
// end every read gives 0 or an empty text.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size)
      : rest(reinterpret_cast<const char*>(data), size) {}
  explicit FuzzBytes(std::string_view bytes) : rest(bytes) {}
  bool Empty() const { return rest.empty(); }
  uint8_t Byte();
  // A number from 0 to `limit` - 1 (limit 1 or more), from one or two bytes.
  int Below(int limit);
  // The text up to the next `separator` (dropped) or the end.
  std::string_view Part(char separator);
  std::string_view Rest();

 private:
  std::string_view rest;
};
