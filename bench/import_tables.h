// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The benchmarks' CSV tables of 1,000,000 rows: 13 attribute columns and
// the class. "mixed": seven columns of numbers with three decimals (many
// different values, so binned from every number) and six of words;
// "codes": thirteen small whole numbers, as a survey's answers. About 2 %
// of the values are missing. False when the file could not be written.
inline bool WriteImportTable(const std::string& path, const std::string& kind) {
  constexpr int kRows = 1000000;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  static const char* const kWords[] = {"red", "green", "blue", "black", "white", "grey",
                                       "brown", "pink", "orange", "violet", "gold", "silver"};
  for (int k = 1; k <= 13; ++k) std::fprintf(file, "column %d,", k);
  std::fputs("class\r\n", file);
  uint32_t state = 1;
  char line[512];
  for (int r = 0; r < kRows; ++r) {
    int length = 0;
    int sum = 0;
    for (int k = 0; k < 13; ++k) {
      state = state * 1103515245u + 12345u;
      const uint32_t x = state >> 8;
      sum += static_cast<int>(x % 7);
      char* at = line + length;
      const size_t room = sizeof line - static_cast<size_t>(length);
      if (x % 50 == 0) {
        length += std::snprintf(at, room, "NA,");
      } else if (kind == "codes") {
        length += std::snprintf(at, room, "%u,", 1 + x % 9);
      } else if (k < 7) {
        length += std::snprintf(at, room, "%u.%03u,", x % 100000 / 1000, x % 1000);
      } else {
        length += std::snprintf(at, room, "%s,", kWords[x % static_cast<uint32_t>(k - 3)]);
      }
    }
    std::snprintf(line + length, sizeof line - static_cast<size_t>(length), "income %d\r\n", sum % 5);
    std::fputs(line, file);
  }
  return std::fclose(file) == 0;
}
