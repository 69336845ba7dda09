// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/picture_image.h"

#include <cerrno>
#include <png.h>

#include <string_view>
#include <vector>

#include "shared/file_calls.h"
#include "shared/file_replacement.h"

namespace {

// The PNG file's bytes, or nothing when libpng refused the image.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels) {
  // Starts zeroed, as libpng expects of the structure, with the version set before any call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The picture's opaque fourth bytes stay out of the file.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  const uint8_t* in = pixels.data();
  // The output moves 3 bytes a pixel and the input PICTURE_BYTES_PER_PIXEL, so pixels must hold at
  // least width * height whole pixels.
  for (size_t i = 0; i < rgb.size(); i += 3, in += PICTURE_BYTES_PER_PIXEL) {
    rgb[i] = in[0];
    rgb[i + 1] = in[1];
    rgb[i + 2] = in[2];
  }
  // The row stride of 0 in both calls tells libpng that the rows are packed without gaps, as they
  // are here.
  const void* rgbPixels = rgb.data();
  // The first call measures, the second writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgbPixels, 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgbPixels, 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  // The second call sets size to the bytes it wrote, and the buffer is cut to that.
  bytes.resize(size);
  return bytes;
}

}  // namespace

bool WritePictureImage(const std::string& path, const PlanePicture& picture) {
  return WritePixelsImage(path, picture.Width(), picture.Height(), picture.Pixels());
}

bool WritePixelsImage(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& pixels) {
  // A plane may have a side of 0, so an empty image gets its own error before anything is encoded.
  if (width <= 0 || height <= 0) {
    errno = EMPTY_IMAGE;
    return false;
  }
  const std::vector<uint8_t> bytes = EncodePng(width, height, pixels);
  if (bytes.empty()) {
    // Callers report the failure through errno, so a refused encoding must set one here.
    errno = ENOMEM;
    return false;
  }
  return ReplaceFileContents(
             path, {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
}
