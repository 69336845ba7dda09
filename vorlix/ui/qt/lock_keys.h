// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Which of the lock keys are on, as the keyboard's lights show them. Qt has
// no portable way to ask; on X11 the keyboard extension tells, elsewhere all
// read as off.
struct LockKeys {
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

LockKeys ReadLockKeys();
