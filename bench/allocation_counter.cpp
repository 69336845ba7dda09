// SPDX-License-Identifier: BSD-3-Clause
#include "bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<size_t> bytesNow{0};
std::atomic<size_t> bytesPeak{0};

void* Allocate(size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  // Counts the block's usable size, which may exceed the request, because Release can read the
  // same figure back from the pointer alone.
  const size_t now = bytesNow += malloc_usable_size(block);
  size_t peak = bytesPeak.load();
  // A failed exchange reloads peak, so the loop ends once another thread has stored a peak at
  // least as high.
  while (now > peak && !bytesPeak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  // The size must be read before free, while the block is still valid.
  bytesNow -= malloc_usable_size(block);
  std::free(block);
}
}  // namespace

size_t HeapBytesNow() { return bytesNow; }
size_t HeapBytesPeak() { return bytesPeak; }
void ResetHeapPeak() { bytesPeak = bytesNow.load(); }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
