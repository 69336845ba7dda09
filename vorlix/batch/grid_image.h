// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/points/class_grid.h"

// Writes the grid as a binary PGM image, one byte per cell (its value), rows
// from the top, in place of the file at `path` whole or not at all, as a
// training set is saved. False when the file could not be written; an old
// image is then left as it was.
bool WriteGridImage(const std::string& path, const ClassGrid& grid);
