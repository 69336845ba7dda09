// SPDX-License-Identifier: BSD-3-Clause
// getrandom, which the page's C library declares but does not have: the
// browser's own random bytes, through the C library's getentropy.
#include <unistd.h>

#include <cstddef>

#include <sys/random.h>

extern "C" ssize_t getrandom(void* buffer, size_t size, unsigned /*flags*/) {
  // getentropy gives at most 256 bytes a call.
  if (size > 256) size = 256;
  if (getentropy(buffer, size) != 0) return -1;
  return static_cast<ssize_t>(size);
}
