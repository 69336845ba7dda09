// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// The kinds of input a reader may be handed in place of a file, each made
// at a path: what the readers and programs are tried against.
struct InputKind {
  std::string name;
  // Whether a reader should take it as a file (the rest are refused as files
  // that cannot be opened).
  bool isFile;
};

// Regular, empty, folder, FIFO with no writer, a twin of /dev/zero and of
// /dev/full of the test's own (own_devices.h; left out, with a note, where
// none can be made), a symbolic link loop, and a sparse file of 2 GiB with
// no line feed.
std::vector<InputKind> InputKinds();

// Makes the input of kind `name` at `path` (its folder must exist); false
// when this system cannot make it. `regularBytes` is what the regular file
// holds.
bool MakeInput(const std::string& name, const std::string& path, const std::string& regularBytes);
