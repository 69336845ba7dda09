// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <vector>

// How a picture's PNG file is compressed. Either way the file holds the
// picture's pixels exactly.
enum class PngCompression {
  // libpng's defaults, byte for byte: each row's filter chosen by the least
  // sum of its bytes' distances from zero, one zlib stream at the default
  // level, IDAT chunks of 8192 bytes.
  Standard,
  // The same filters, the stream compressed in pieces on several threads,
  // each piece's window primed with the bytes before it: a few bytes more
  // per piece, and always the same bytes for the same picture.
  Fast,
};

// The PNG file of an 8-bit RGB image of `pixels` (PICTURE_BYTES_PER_PIXEL
// bytes a pixel, rows from the top, the fourth byte left out); nothing when
// the image is empty or zlib refused it.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               PngCompression compression = PngCompression::Standard);

// The same through libpng's simplified writer, as the pictures were first
// written: the yardstick that EncodePng's Standard bytes are held to.
std::vector<uint8_t> EncodePngWithLibpng(int width, int height, const std::vector<uint8_t>& pixels);
