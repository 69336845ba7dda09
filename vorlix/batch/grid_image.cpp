#include "vorlix/batch/grid_image.h"

#include <cstdio>

#include "shared/c_format.h"

bool WriteGridImage(const std::string& path, const ClassGrid& grid) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const std::string header = CFormat("P5\n%d %d\n255\n", grid.Width(), grid.Height());
  const auto& cells = grid.Cells();
  bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  written = written && std::fwrite(cells.data(), 1, cells.size(), file) == cells.size();
  return std::fclose(file) == 0 && written;
}
