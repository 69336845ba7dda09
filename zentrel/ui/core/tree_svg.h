// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "zentrel/ui/core/tree_drawing.h"

// The drawing as an SVG document in UTF-8, its texts escaped.
std::string TreeSvg(const TreeDrawing& drawing);
