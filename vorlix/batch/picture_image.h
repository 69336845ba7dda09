#pragma once

#include <string>

#include "vorlix/ui/core/plane_picture.h"

// Writes the plane's picture as an 8-bit RGB PNG image, through a new file
// beside `path` that replaces it only once complete. False when the picture
// has no pixels (PNG has no empty images) or the file could not be written.
bool WritePictureImage(const std::string& path, const PlanePicture& picture);
