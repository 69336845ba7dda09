// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/picture_image.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <png.h>

#include <string_view>
#include <vector>

#include "shared/file_calls.h"
#include "shared/file_replacement.h"

namespace {

// The PNG file's bytes, or nothing when libpng refused the image.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The picture's opaque fourth bytes stay out of the file.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  const uint8_t* in = pixels.data();
  for (size_t i = 0; i < rgb.size(); i += 3, in += PICTURE_BYTES_PER_PIXEL) {
    rgb[i] = in[0];
    rgb[i + 1] = in[1];
    rgb[i + 2] = in[2];
  }
  // One encoding, into a memory stream that grows as libpng writes; the
  // compressed bytes are small beside the pixels.
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  const bool written = png_image_write_to_stdio(&image, stream, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  const bool closed = std::fclose(stream) == 0;
  std::vector<uint8_t> bytes;
  if (written && closed) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace

bool WritePictureImage(const std::string& path, const PlanePicture& picture) {
  return WritePixelsImage(path, picture.Width(), picture.Height(), picture.Pixels());
}

bool WritePixelsImage(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0) {
    errno = EMPTY_IMAGE;
    return false;
  }
  const std::vector<uint8_t> bytes = EncodePng(width, height, pixels);
  if (bytes.empty()) {
    errno = ENOMEM;
    return false;
  }
  return ReplaceFileContents(
             path, {std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
}
