// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/grid_image.h"

#include <string_view>

#include "shared/c_format.h"
#include "shared/file_replacement.h"

// Joins a short text header and the grid's cells, taken as raw bytes without a copy, into one
// replacement of the file.
bool WriteGridImage(const std::string& path, const ClassGrid& grid) {
  const std::string header = CFormat("P5\n%d %d\n255\n", grid.Width(), grid.Height());
  const auto& cells = grid.Cells();
  const std::string_view cellBytes(reinterpret_cast<const char*>(cells.data()), cells.size());
  return ReplaceFileContents(path, {header, cellBytes});
}
