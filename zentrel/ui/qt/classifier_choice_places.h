// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <vector>

// Where the Data dialog puts its classifier controls beyond the template,
// in dialog units: the radio buttons of the rows on request share the free
// strip between Classify and the view buttons, in the table's order; the
// chosen row's parameters share the free strip between Exit and Calculate
// Test Error. Neither strip covers a template control.
struct ChoicePlace {
  int x;
  int y;
  int width;
  int height;
};

inline constexpr ChoicePlace ROW_BUTTON_STRIP = {60, 143, 124, 10};
inline constexpr ChoicePlace PARAMETER_STRIP = {424, 146, 68, 13};
// The gap between two controls of a strip.
inline constexpr int CHOICE_GAP_UNITS = 2;

// `count` places side by side in `strip`, of equal width, left to right.
std::vector<ChoicePlace> PlacesInStrip(const ChoicePlace& strip, int count);
