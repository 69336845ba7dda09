// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>

#include "shared/local_clock.h"

// The portable generator that the C standard gives as its example of srand
// and rand. Its draws have 15 bits, 0 to 32767, and the same seed gives the
// same draws on every machine, whatever its C library.
class PortableRand {
 public:
  void Seed(uint32_t seed) { next = seed; }
  int Draw() {
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
  }

 private:
  uint32_t next = 1;
};

// The one random source of both programs. Every pick reseeds the generator
// with the clock's millisecond times a call counter, so two picks in the same
// millisecond still differ.
class CRandomPicker {
 public:
  explicit CRandomPicker(const LocalClock& clock) : clock(clock) {}

  // A number from 1 to n (n >= 1; a smaller n gives 1). Only 1 to 32768 can
  // come out, because a draw has 15 bits.
  int Pick(int n);

  int32_t CallCounter() const { return callCounter; }

 private:
  const LocalClock& clock;
  PortableRand generator;
  int32_t callCounter = 1;
};
