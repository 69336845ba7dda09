// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/lock_keys.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// Asks the X server about three keyboard lights by name; a light that cannot be found, or a
// platform other than X11, reads as off.
bool IndicatorOn(Display* display, const char* name) {
  // True means look up only: an unknown name gives None instead of creating a new atom.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace

LockKeys ReadLockKeys() {
  LockKeys keys;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return keys;
  keys.capsLock = IndicatorOn(display, "Caps Lock");
  keys.numLock = IndicatorOn(display, "Num Lock");
  keys.scrollLock = IndicatorOn(display, "Scroll Lock");
  return keys;
}
