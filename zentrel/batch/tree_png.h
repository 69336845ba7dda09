// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "zentrel/ui/core/tree_drawing.h"

// Writes the drawing as a PNG, painted as the tree view paints it. Returns
// false when the file could not be written, or in a build without the
// window program, which holds the painter.
bool WriteTreePng(const TreeDrawing& drawing, const std::string& path);
