#include "vorlix/batch/picture_image.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The PNG file's bytes, or nothing when libpng refused the image.
std::vector<uint8_t> EncodePng(const PlanePicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The picture's opaque fourth bytes stay out of the file.
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.Width()) * picture.Height() * 3);
  const uint8_t* in = picture.Pixels().data();
  for (size_t i = 0; i < rgb.size(); i += 3, in += PICTURE_BYTES_PER_PIXEL) {
    rgb[i] = in[0];
    rgb[i + 1] = in[1];
    rgb[i + 2] = in[2];
  }
  const void* pixels = rgb.data();
  // The first call measures, the second writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Binary bytes through a temporary file and a rename, keeping the mode of a
// file that is replaced; nothing is left behind on failure.
bool WriteBytesReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tempPath = path + ".tmp-XXXXXX";
  const int fd = mkstemp(tempPath.data());
  if (fd < 0) return false;
  struct stat existing;
  mode_t mode = 0;
  if (stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
  written = close(fd) == 0 && written;
  if (!written || std::rename(tempPath.c_str(), path.c_str()) != 0) {
    std::remove(tempPath.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePictureImage(const std::string& path, const PlanePicture& picture) {
  if (picture.Width() <= 0 || picture.Height() <= 0) return false;
  const std::vector<uint8_t> bytes = EncodePng(picture);
  return !bytes.empty() && WriteBytesReplacing(path, bytes);
}
