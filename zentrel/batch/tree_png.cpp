// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/tree_png.h"

#ifdef ZENTREL_TREE_PNG
#include "zentrel/ui/qt/tree_picture.h"

// The build flag picks the body: the window program's painter saves the picture, or a stub prints
// the reason and fails.
bool WriteTreePng(const TreeDrawing& drawing, const std::string& path) {
  return SaveTreePicture(drawing, path);
}
#else
#include <cstdio>

bool WriteTreePng(const TreeDrawing&, const std::string&) {
  std::fprintf(stderr, "zentrel-batch: PNG pictures need the build with the window program\n");
  return false;
}
#endif
