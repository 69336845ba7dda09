// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

// A large fixed table made from pages the kernel has zeroed: calloc takes a
// block this size straight from fresh pages, so a run touches only the pages
// it writes (a one-record survey the first of the record table's 15 MB),
// where a value-initialised table is written whole before it is used. For
// tables of plain data, whose zero bytes are their zero values.
struct FreeZeroed {
  void operator()(void* block) const { std::free(block); }
};
template <typename T>
using ZeroedPtr = std::unique_ptr<T, FreeZeroed>;

template <typename T>
ZeroedPtr<T> MakeZeroed() {
  static_assert(std::is_trivially_destructible_v<T> && std::is_aggregate_v<T>,
                "a zeroed block holds plain data only");
  // An aggregate with a trivial destructor comes to life in the block calloc
  // gives, zero in every member.
  void* block = std::calloc(1, sizeof(T));
  if (block == nullptr) throw std::bad_alloc();
  return ZeroedPtr<T>(static_cast<T*>(block));
}
