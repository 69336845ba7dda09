// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/tree_svg.h"

#include "shared/c_format.h"

namespace {

// Turns a laid-out drawing into one SVG string, appended piece by piece: a header and a white
// background of the drawing's full size, then its lines, rectangles and texts. SVG paints later
// elements over earlier ones, so the order of the loops in TreeSvg is what puts boxes over lines
// and texts over both. Colours go through Colour, which masks off the top byte to get exactly six
// hex digits, and the drawn texts go through XmlText.
std::string Colour(uint32_t rgb) { return CFormat("#%06X", rgb & 0xFFFFFFu); }

// Latin-1 to UTF-8, with the five characters XML reserves escaped and the
// control characters it forbids left out.
std::string XmlText(const std::string& latin1) {
  std::string text;
  for (const char ch : latin1) {
    // Where char is signed, an accented letter is negative and would be dropped by the c < 0x20
    // test below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&apos;"; break;
      default:
        if (c < 0x20) break;
        if (c < 0x80) {
          text += ch;
        } else {
          // Codes from 0x80 up take two bytes, the top two bits in the first and the low six in
          // the second: 0xE9 becomes 0xC3 0xA9.
          text += static_cast<char>(0xC0 | (c >> 6));
          text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
  }
  return text;
}

}  // namespace

std::string TreeSvg(const TreeDrawing& drawing) {
  std::string svg = CFormat(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\">\n"
      "<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#FFFFFF\"/>\n",
      drawing.width, drawing.height, drawing.width, drawing.height, drawing.width,
      drawing.height);
  for (const DrawnLine& line : drawing.lines) {
    svg += CFormat(
        "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
        "stroke-width=\"%.2f\"/>\n",
        line.x1, line.y1, line.x2, line.y2, Colour(line.colour).c_str(), line.width);
  }
  for (const DrawnRect& rect : drawing.rects) {
    svg += CFormat("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"",
                   rect.x, rect.y, rect.width, rect.height, Colour(rect.fill).c_str());
    // Without a stroke attribute SVG draws no outline.
    if (rect.strokeWidth > 0) {
      svg += CFormat(" stroke=\"%s\" stroke-width=\"%.2f\"", Colour(rect.stroke).c_str(),
                     rect.strokeWidth);
    }
    svg += "/>\n";
  }
  for (const DrawnText& text : drawing.texts) {
    svg += CFormat(
        "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"%.0fpx\"%s fill=\"%s\">",
        text.x, text.y, TREE_FONT_FAMILY, text.pixelSize, text.bold ? " font-weight=\"bold\"" : "",
        Colour(text.colour).c_str());
    svg += XmlText(text.text) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}
