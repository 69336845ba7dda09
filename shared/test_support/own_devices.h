// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

// Devices for tests that need a file which is no regular file: a device
// that refuses every write, one that reads zeros without end, one that
// swallows everything. The suite runs as root, where a program under test
// that renamed a file over the machine's /dev/full, or changed its mode,
// would break every later test and every other program on the machine; so
// a test never hands the machine's own devices to the code under test, but
// a node of its own in its temporary folder.
enum class OwnDevice {
  Full,  // as /dev/full: every write fails with ENOSPC
  Zero,  // as /dev/zero
  Null,  // as /dev/null
};

// Makes the device at `path`, whose folder must exist. Where device nodes
// may be made (root), it is a node of the test's own: replacing, removing
// or changing it touches nothing of the machine's. A user who may not make
// one cannot replace, remove or change the machine's device either, so he
// gets a symbolic link to it. False where neither is possible (root without
// the right to make devices, a folder on a file system that refuses them).
bool MakeOwnDevice(OwnDevice kind, const std::string& path);
