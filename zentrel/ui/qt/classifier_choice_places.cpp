// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/classifier_choice_places.h"

// Splits a strip evenly, gaps taken off first: width 124 with three places gives 40 each, at x 60,
// 102 and 144.
std::vector<ChoicePlace> PlacesInStrip(const ChoicePlace& strip, int count) {
  std::vector<ChoicePlace> places;
  if (count <= 0) return places;
  const int width = (strip.width - CHOICE_GAP_UNITS * (count - 1)) / count;
  for (int i = 0; i < count; ++i) {
    places.push_back({strip.x + i * (width + CHOICE_GAP_UNITS), strip.y, width, strip.height});
  }
  return places;
}
