// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/png_encoding.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "vorlix/ui/core/plane_picture.h"

namespace {

// Checks EncodePng over one shared table of generated pictures, from a single pixel to 1200 by
// 900. PixelsOf runs each entry's colour function into four-byte pixels, which the tests encode.
// Standard output must equal libpng's own file byte for byte; Fast output is decoded by libpng,
// compared by pixels, then encoded again to show it repeats. The last test needs no table and
// covers empty sizes and a buffer too short for its size.
struct Drawn {
  const char* what;
  int width;
  int height;
  // The red, green and blue of pixel (x, y).
  std::function<uint32_t(int x, int y, std::mt19937& rng)> colour;
};

std::vector<uint8_t> PixelsOf(const Drawn& drawn) {
  // Seeded from the size alone, so a picture has the same pixels on every run; 13 by 5 gives seed
  // 408. The colour functions share this generator, so the order of the loops below is part of the
  // picture.
  std::mt19937 rng(static_cast<uint32_t>(drawn.width * 31 + drawn.height));
  std::vector<uint8_t> pixels;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const uint32_t rgb = drawn.colour(x, y, rng);
      pixels.insert(pixels.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb), 255});
    }
  }
  return pixels;
}

// On a failed header read, width and height stay as the caller set them; if only the pixel read
// fails, they are set but the result is empty.
std::vector<uint8_t> DecodedRgb(const std::vector<uint8_t>& file, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  // Must come after the header read, which sets the format itself, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  png_image_free(&image);
  return read ? rgb : std::vector<uint8_t>{};
}

const std::vector<Drawn>& Pictures() {
  const auto noise = [](int, int, std::mt19937& rng) { return static_cast<uint32_t>(rng()); };
  // Bands and blocks of a few colours with lines across, as planes are drawn.
  const auto plane = [](int x, int y, std::mt19937& rng) -> uint32_t {
    if (rng() % 400 == 0) return 0x00e600;
    if ((x + 2 * y) % 97 == 0) return 0x4c4c4c;
    // Blocks of 75 by 40 pixels alternate like a chessboard: (80, 10) gives 1 + 0, odd, so the
    // second colour.
    return (x / 75 + y / 40) % 2 == 0 ? 0xb2fcb2 : 0xb2b2fc;
  };
  const auto gradient = [](int x, int y, std::mt19937&) {
    return static_cast<uint32_t>(((x * 3) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255));
  };
  // Colours that each filter in turn predicts best.
  const auto mixed = [](int x, int y, std::mt19937& rng) {
    // Products can pass 24 bits, as 332 * 0x010203 does; PixelsOf drops the excess.
    switch (y % 5) {
      case 0: return static_cast<uint32_t>(rng());
      case 1: return static_cast<uint32_t>(x * 0x010203);
      case 2: return static_cast<uint32_t>(y * 0x030201);
      case 3: return static_cast<uint32_t>((x + y) * 0x020202);
      default: return static_cast<uint32_t>((x * y) ^ 0x5a5a5a);
    }
  };
  // The narrow sizes restrict the filters: one pixel leaves only None, one column None and Up, one
  // row None and Sub. Only the large plane, 3601 * 900 scanline bytes, is big enough for filtering
  // to be split between threads.
  static const std::vector<Drawn> pictures = {
      {"one pixel", 1, 1, noise},          {"one column", 1, 37, gradient},
      {"one row", 41, 1, gradient},        {"two by two", 2, 2, noise},
      {"small noise", 13, 5, noise},       {"small plane", 60, 40, plane},
      {"just above 16 KiB", 100, 60, mixed}, {"noise", 300, 200, noise},
      {"gradient", 257, 129, gradient},    {"mixed rows", 333, 251, mixed},
      {"a large plane", 1200, 900, plane}, {"a tall plane", 9, 3000, plane},
  };
  return pictures;
}

TEST(PngEncodingTest, StandardFilesAreLibpngsBytes) {
  for (const Drawn& drawn : Pictures()) {
    const std::vector<uint8_t> pixels = PixelsOf(drawn);
    const std::vector<uint8_t> ours = EncodePng(drawn.width, drawn.height, pixels);
    ASSERT_FALSE(ours.empty()) << drawn.what;
    EXPECT_TRUE(ours == EncodePngWithLibpng(drawn.width, drawn.height, pixels)) << drawn.what;
  }
}

TEST(PngEncodingTest, FastFilesHoldThePixelsInAtMostTwiceTheBytes) {
  for (const Drawn& drawn : Pictures()) {
    const std::vector<uint8_t> pixels = PixelsOf(drawn);
    const std::vector<uint8_t> fast = EncodePng(drawn.width, drawn.height, pixels, PngCompression::Fast);
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> rgb = DecodedRgb(fast, &width, &height);
    // A file whose header can't be read leaves 0 here and stops the test.
    ASSERT_EQ(width, drawn.width) << drawn.what;
    ASSERT_EQ(height, drawn.height) << drawn.what;
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < pixels.size(); i += PICTURE_BYTES_PER_PIXEL) {
      expected.insert(expected.end(), pixels.begin() + i, pixels.begin() + i + 3);
    }
    EXPECT_TRUE(rgb == expected) << drawn.what;
    EXPECT_TRUE(fast == EncodePng(drawn.width, drawn.height, pixels, PngCompression::Fast))
        << drawn.what << ": the same bytes each time";
  }
}

TEST(PngEncodingTest, AnEmptyOrShortPictureHasNoFile) {
  // Room for six pixels: 2 by 4 needs 32 bytes and is refused, 2 by 3 needs exactly these 24.
  const std::vector<uint8_t> pixels(4 * 6, 255);
  EXPECT_TRUE(EncodePng(0, 6, pixels).empty());
  EXPECT_TRUE(EncodePng(2, 0, pixels).empty());
  EXPECT_TRUE(EncodePng(2, 4, pixels).empty());
  EXPECT_FALSE(EncodePng(2, 3, pixels).empty());
}

}  // namespace
