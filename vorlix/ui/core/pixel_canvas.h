// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vorlix/points/plane_rect.h"
#include "vorlix/ui/core/plane_picture.h"

// A picture of the plane picture's layout (PICTURE_BYTES_PER_PIXEL bytes a
// pixel, rows from the top, no padding) to draw rectangles, lines and the
// built-in font's text on. Everything is clipped to the picture.
class PixelCanvas {
 public:
  // width x height pixels of one colour; a negative side counts as 0.
  void Reset(int width, int height, PictureColour colour);

  void Fill(const PlaneRect& rect, PictureColour colour);
  void Plot(int x, int y, PictureColour colour);
  // Every pixel from (x0, y0) to (x1, y1), both ends included.
  void Line(int x0, int y0, int x1, int y1, PictureColour colour);
  // Text whose first character's upper-left pixel is (x, y), clipped to
  // `clip`, each font pixel `scale` pixels square.
  void Text(int x, int y, std::string_view text, PictureColour colour, const PlaneRect& clip,
            int scale = 1);
  void Text(int x, int y, std::string_view text, PictureColour colour) {
    Text(x, y, text, colour, {0, 0, width, height});
  }

  int Width() const { return width; }
  int Height() const { return height; }
  std::vector<uint8_t>& Pixels() { return pixels; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  PictureColour At(int x, int y) const;

 private:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
