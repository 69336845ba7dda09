#pragma once

#include <string>

#include "vorlix/points/class_grid.h"

// Writes the grid as a binary PGM image, one byte per cell (its value), rows
// from the top. False when the file could not be written.
bool WriteGridImage(const std::string& path, const ClassGrid& grid);
