// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The PNG scanlines of an 8-bit RGB image of `pixels` (PICTURE_BYTES_PER_PIXEL
// bytes a pixel, rows from the top): per row its filter byte and the row
// filtered by it, the filter libpng's writer chooses by default: of None,
// Sub, Up, Average and Paeth (those the image's size allows) the one whose
// bytes, read as signed, have the least sum of magnitudes, the earlier on
// an equal sum. Rows are filtered on several threads; each depends only on
// its own pixels and the row above.
// The bytes are left uninitialised until the threads write them, so that
// their pages are first touched on those threads, all at once.
struct Scanlines {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};
Scanlines FilteredScanlines(int width, int height, const std::vector<uint8_t>& pixels);
