// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/pixel_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "vorlix/ui/core/pixel_font.h"

// Draws into a block of pixels through one gate: `Plot` is a one-pixel `Fill`, and `Line` and
// `Text` go through `Plot`, so the clipping in `Fill` covers them too. Before `Reset` both sides
// are 0 and drawing changes nothing. `Reset` has to fill the whole picture, because `resize` keeps
// old bytes.
void PixelCanvas::Reset(int canvasWidth, int canvasHeight, PictureColour colour) {
  width = std::max(canvasWidth, 0);
  height = std::max(canvasHeight, 0);
  pixels.resize(static_cast<size_t>(width) * height * PICTURE_BYTES_PER_PIXEL);
  Fill({0, 0, width, height}, colour);
}

// Nothing is clipped here: x and y have to lie inside the picture.
PictureColour PixelCanvas::At(int x, int y) const {
  const size_t at = (static_cast<size_t>(y) * width + x) * PICTURE_BYTES_PER_PIXEL;
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

void PixelCanvas::Fill(const PlaneRect& rect, PictureColour colour) {
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, width); ++x) {
      uint8_t* pixel =
          pixels.data() + (static_cast<size_t>(y) * width + x) * PICTURE_BYTES_PER_PIXEL;
      pixel[0] = colour.red;
      pixel[1] = colour.green;
      pixel[2] = colour.blue;
      pixel[3] = 255;
    }
  }
}

void PixelCanvas::Plot(int x, int y, PictureColour colour) {
  Fill({x, y, x + 1, y + 1}, colour);
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1, PictureColour colour) {
  // Bresenham's line, in integers, so every picture of it is the same.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Both tests use the error from before either step, so x and y can move together: (0,0) to
    // (2,1) plots (0,0), (1,1) and (2,1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void PixelCanvas::Text(int x, int y, std::string_view text, PictureColour colour,
                       const PlaneRect& clip, int scale) {
  for (size_t c = 0; c < text.size(); ++c) {
    const int left = x + static_cast<int>(c) * GLYPH_ADVANCE * scale;
    for (int gy = 0; gy < GLYPH_HEIGHT * scale; ++gy) {
      for (int gx = 0; gx < GLYPH_WIDTH * scale; ++gx) {
        // Dividing by `scale` repeats each font pixel as a square: at scale 2, gx 0 and 1 both
        // read column 0.
        if (GlyphPixel(text[c], gx / scale, gy / scale) && clip.Holds(left + gx, y + gy)) {
          Plot(left + gx, y + gy, colour);
        }
      }
    }
  }
}
