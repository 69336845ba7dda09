// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>

// Bytes the process holds on the heap now, and the most it held since the
// last ResetHeapPeak. Counted by the replaced global operator new and delete.
size_t HeapBytesNow();
size_t HeapBytesPeak();
void ResetHeapPeak();

// The most heap that `work` held at once beyond what was held before it.
template <typename Work>
size_t HeapPeakOf(const Work& work) {
  const size_t before = HeapBytesNow();
  ResetHeapPeak();
  work();
  return HeapBytesPeak() - before;
}
