// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>

// The Data dialog's controls beyond its template: the views of what the
// classifiers learned. They sit in the free strip right of Classify and
// above the progress bar, in dialog units, covering no template control.
inline constexpr int IDC_TREE_VIEW = 1020;
inline constexpr int IDC_CONFUSION = 1021;
inline constexpr int IDC_COMPARE = 1022;

struct ViewControl {
  int id;
  const char* text;
  // The key sequence that presses it as well, in Qt's portable text.
  const char* shortcut;
  int x;
  int y;
  int width;
  int height;
};

inline constexpr std::array<ViewControl, 3> DATA_DIALOG_VIEW_CONTROLS = {{
    {IDC_TREE_VIEW, "&Tree View...", "Ctrl+T", 186, 141, 58, 14},
    {IDC_CONFUSION, "Confusion &Matrix...", "Ctrl+M", 246, 141, 62, 14},
    {IDC_COMPARE, "Com&pare All", "Ctrl+K", 310, 141, 56, 14},
}};
