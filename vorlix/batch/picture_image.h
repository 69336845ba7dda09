// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorlix/batch/png_encoding.h"
#include "vorlix/ui/core/plane_picture.h"

// Writes the plane's picture as an 8-bit RGB PNG image, through a new file
// beside `path` that replaces it only once complete. False when the picture
// has no pixels (PNG has no empty images) or the file could not be written.
bool WritePictureImage(const std::string& path, const PlanePicture& picture,
                       PngCompression compression = PngCompression::Standard);

// The same for any picture of that layout (PICTURE_BYTES_PER_PIXEL bytes a
// pixel, rows from the top), such as the side-by-side panels.
bool WritePixelsImage(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& pixels,
                      PngCompression compression = PngCompression::Standard);
