// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/tree_svg.h"

#include "shared/c_format.h"
#include "zentrel/data/text_charset.h"

namespace {

// The mask drops bits above the 24 of the colour, which keeps the result at six digits; the
// padding turns 0xFF into "#0000FF".
std::string Colour(uint32_t rgb) { return CFormat("#%06X", rgb & 0xFFFFFFu); }

// The text as UTF-8, with the five characters XML reserves escaped and the
// control characters it forbids left out.
std::string XmlText(const std::string& text, bool utf8) {
  std::string xml;
  // Escaping byte by byte works on UTF-8, since the bytes of a multi-byte character are all 0x80
  // or above and match none of the cases.
  for (const char ch : TextAsUtf8(text, utf8)) {
    switch (ch) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      case '"': xml += "&quot;"; break;
      case '\'': xml += "&apos;"; break;
      default:
        // Without the cast, a platform with signed char would see those high bytes as negative and
        // drop accented letters. Tabs and line breaks are dropped too.
        if (static_cast<unsigned char>(ch) >= 0x20) xml += ch;
    }
  }
  return xml;
}

}  // namespace

// SVG paints elements in document order, so the white background has to come first and the three
// loops must stay in the order lines, boxes, texts.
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
    // A shape without a stroke attribute has no outline in SVG, so width 0 is expressed by writing
    // neither attribute.
    if (rect.strokeWidth > 0) {
      svg += CFormat(" stroke=\"%s\" stroke-width=\"%.2f\"", Colour(rect.stroke).c_str(),
                     rect.strokeWidth);
    }
    svg += "/>\n";
  }
  for (const DrawnText& text : drawing.texts) {
    // The tag stays open for the title and the text that follow. The font size is rounded to whole
    // pixels, 11.6 becoming "12px".
    svg += CFormat(
        "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s\" font-size=\"%.0fpx\"%s fill=\"%s\">",
        text.x, text.y, TREE_FONT_FAMILY, text.pixelSize, text.bold ? " font-weight=\"bold\"" : "",
        Colour(text.colour).c_str());
    // A text cut to its box keeps the whole of it as its tool tip.
    if (!text.full.empty()) svg += "<title>" + XmlText(text.full, drawing.utf8) + "</title>";
    svg += XmlText(text.text, drawing.utf8) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}
