// Memory for the flow columns of the store: big runs of floats that are
// written once and kept for the next file. They are carved out of large
// blocks backed by 2 MiB pages where the system offers them (see
// platform::LargeBuffer), so that filling a column costs no page fault per
// 4 KiB. A freed column is kept for the next request of its size: columns
// of one file grow through the same sizes. Safe to use from several threads.
#pragma once

#include <cstddef>

namespace quorvet {

void* allocateColumn(size_t bytes);
/// `bytes` as it was allocated.
void freeColumn(void* column, size_t bytes) noexcept;
/// Gives back the memory not yet handed out (the rest of the last 2 MiB
/// page, touched whole): called once a file's columns are all made. Called
/// before they are first touched, it also keeps that rest from ever being
/// touched.
void releaseUnusedColumnMemory() noexcept;

template <typename T>
struct ColumnAllocator {
  using value_type = T;
  ColumnAllocator() = default;
  template <typename U>
  ColumnAllocator(const ColumnAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(allocateColumn(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { freeColumn(p, n * sizeof(T)); }
  friend bool operator==(const ColumnAllocator&, const ColumnAllocator&) { return true; }
};

}  // namespace quorvet
