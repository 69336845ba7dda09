// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string_view>

// A font of 5 x 7 pixels a character, built in, so that the core writes the
// side-by-side panels' texts with the same pixels wherever the picture is
// shown or saved. It has the capitals, the digits and a few signs; a small
// letter is drawn as its capital, and a character without a glyph as a space.
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
// A character's advance: its width and a column of space.
constexpr int GLYPH_ADVANCE = GLYPH_WIDTH + 1;

// Whether pixel (x, y) of the character's glyph is set; x 0 to 4, y 0 to 6.
bool GlyphPixel(char character, int x, int y);

// How many pixels wide a text is drawn, each font pixel `scale` pixels square.
inline int TextWidth(std::string_view text, int scale = 1) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * GLYPH_ADVANCE - 1) * scale;
}
