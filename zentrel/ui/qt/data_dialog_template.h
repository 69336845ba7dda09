// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>

// Dialog resource 130, "Data": its size and its controls in template
// order, positions and sizes in dialog units.
inline constexpr int DATA_DIALOG_WIDTH = 584;
// The controls keep a margin of 7 units inside this size: the record list ends at 7 + 570 = 577 of
// 584 across and at 183 + 219 = 402 of 409 down.
inline constexpr int DATA_DIALOG_HEIGHT = 409;

// Each id from here to IDC_COUNTER belongs to exactly one row of DATA_DIALOG_CONTROLS, so it
// identifies a single control.
inline constexpr int IDC_EXIT = 1;
inline constexpr int IDC_CANCEL = 2;
inline constexpr int IDC_RECORD_LIST = 1000;
inline constexpr int IDC_CLASSIFY = 1001;
inline constexpr int IDC_QUERY_GRID = 1004;
inline constexpr int IDC_MAKE_TEST_DATA = 1005;
inline constexpr int IDC_TEST_ERROR = 1006;
inline constexpr int IDC_OUTPUT = 1008;
inline constexpr int IDC_TEST_PERCENT = 1009;
inline constexpr int IDC_TRAINING_ERROR = 1010;
inline constexpr int IDC_PROGRESS = 1011;
inline constexpr int IDC_ONE_NEIGHBOUR = 1013;
inline constexpr int IDC_CLASSIFICATION_TREE = 1014;
inline constexpr int IDC_BOOSTING = 1015;
inline constexpr int IDC_COUNTER = 1016;
// Controls the dialog never addresses.
inline constexpr int IDC_STATIC = -1;

enum class ControlKind {
  DefaultButton,
  Button,
  // Kept apart from Button because the Cancel row covers nearly the same rectangle as Exit, one
  // unit lower; shown, the two would overlap.
  HiddenButton,
  ListView,
  Edit,
  OutputEdit,
  ProgressBar,
  RadioButton,
  GroupBox,
  Static,
};

struct DialogControl {
  // Not a unique key: the group box and the percent sign both carry IDC_STATIC.
  int id;
  ControlKind kind;
  // An ampersand marks the next letter as the keyboard mnemonic, so "Cla&ssify" answers to Alt+S.
  const char* text;
  int x;
  int y;
  int width;
  int height;
};

// The count has to follow the rows. One row too many does not compile, but one too few compiles
// and leaves a zeroed last entry, with id 0, kind DefaultButton and a null text.
inline constexpr std::array<DialogControl, 17> DATA_DIALOG_CONTROLS = {{
    {IDC_EXIT, ControlKind::DefaultButton, "Exit", 371, 145, 50, 14},
    {IDC_CANCEL, ControlKind::HiddenButton, "Cancel", 371, 146, 50, 14},
    {IDC_RECORD_LIST, ControlKind::ListView, "List1", 7, 183, 570, 219},
    {IDC_CLASSIFY, ControlKind::Button, "Cla&ssify", 7, 141, 50, 14},
    {IDC_QUERY_GRID, ControlKind::ListView, "List2", 7, 7, 359, 131},
    {IDC_MAKE_TEST_DATA, ControlKind::Button, "Make Test Data", 413, 164, 71, 14},
    {IDC_TEST_ERROR, ControlKind::Button, "Calculate Test Error", 494, 147, 83, 14},
    {IDC_OUTPUT, ControlKind::OutputEdit, "", 371, 7, 206, 115},
    {IDC_TEST_PERCENT, ControlKind::Edit, "", 371, 164, 28, 14},
    {IDC_TRAINING_ERROR, ControlKind::Button, "Calculate Training Error", 494, 164, 83, 14},
    {IDC_PROGRESS, ControlKind::ProgressBar, "Progress1", 49, 160, 317, 14},
    {IDC_ONE_NEIGHBOUR, ControlKind::RadioButton, "One-neighbour", 375, 131, 63, 10},
    {IDC_CLASSIFICATION_TREE, ControlKind::RadioButton, "Classification Tree", 452, 131, 73, 10},
    {IDC_BOOSTING, ControlKind::RadioButton, "Vorlix", 529, 131, 44, 10},
    {IDC_STATIC, ControlKind::GroupBox, "Classifier", 371, 122, 206, 20},
    {IDC_COUNTER, ControlKind::Static, "counter", 13, 163, 29, 8},
    {IDC_STATIC, ControlKind::Static, "%", 401, 168, 8, 8},
}};
