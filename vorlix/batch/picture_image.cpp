// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/picture_image.h"

#include <cerrno>

#include <string_view>
#include <vector>

#include "shared/file_calls.h"
#include "shared/file_replacement.h"
#include "vorlix/batch/png_encoding.h"

bool WritePictureImage(const std::string& path, const PlanePicture& picture,
                       PngCompression compression) {
  return WritePixelsImage(path, picture.Width(), picture.Height(), picture.Pixels(), compression);
}

bool WritePixelsImage(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& pixels, PngCompression compression) {
  // Checked ahead of EncodePng, which answers such a size with the same empty result as a failed
  // compression, so that errno tells them apart.
  if (width <= 0 || height <= 0) {
    errno = EMPTY_IMAGE;
    return false;
  }
  const std::vector<uint8_t> bytes = EncodePng(width, height, pixels, compression);
  // Every encoding failure arrives as an empty vector, too few pixels for the size included, and
  // sets ENOMEM.
  if (bytes.empty()) {
    errno = ENOMEM;
    return false;
  }
  // The view borrows the bytes, which live until this call returns.
  return ReplaceFileContents(
             path, {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
}
