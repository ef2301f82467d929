// Memory for the flow columns of one conversion: big runs of floats that
// are written once and read until the tables are written. They are carved
// out of large blocks backed by 2 MiB pages where the system offers them
// (see platform::LargeBuffer), so that filling a column costs no page fault
// per 4 KiB. The owner hands all of it out again for its next file or event
// (reuseAll), whatever the sizes asked for then: the blocks, and their pages
// already touched, are kept for that, so a run of files holds what its
// largest needed, not what they needed together. Within one file a freed
// column goes to the next request of its size: a column that grows frees
// sizes that the next one grows through. Several threads may take columns
// at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "support/platform.h"

namespace quorvet {

class ColumnMemory {
 public:
  ColumnMemory() = default;
  ColumnMemory(const ColumnMemory&) = delete;
  ColumnMemory& operator=(const ColumnMemory&) = delete;

  void* allocate(size_t bytes);
  /// `bytes` as it was allocated.
  void free(void* column, size_t bytes) noexcept;
  /// Makes everything handed out free for the next columns, once every
  /// column has come back (while one is still out, nothing is handed out
  /// again: it would be handed out twice).
  void reuseAll() noexcept;
  /// Gives back what is not handed out: the rest of the last 2 MiB page
  /// (touched whole) and any block that the columns since reuseAll did not
  /// reach. Called once the columns are all made, before they are first
  /// touched, it also keeps that rest from ever being touched.
  void releaseUnused() noexcept;
  /// The bytes of the blocks held, for tests.
  size_t heldBytes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<platform::LargeBuffer> blocks_;
  size_t block_ = 0;  // the block columns are carved from
  size_t used_ = 0;   // bytes handed out of it
  size_t out_ = 0;    // carved or own columns not yet back
  std::unordered_map<size_t, std::vector<void*>> spare_;
  std::unordered_map<void*, platform::LargeBuffer> own_;
  std::atomic<size_t> smallBytes_ = 0;  // small columns asked for since reuseAll
  /// True for a column carved out of the blocks; under the mutex.
  bool carved(const void* column) const;
};

/// Takes columns from a ColumnMemory, or from the heap when made without
/// one. A column moved into another takes its memory along; a copy is the
/// heap's, so that no copy outlives the memory it came from.
template <typename T>
class ColumnAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  ColumnAllocator() = default;
  explicit ColumnAllocator(ColumnMemory* memory) : memory_(memory) {}
  template <typename U>
  ColumnAllocator(const ColumnAllocator<U>& other) : memory_(other.memory_) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    return static_cast<T*>(memory_ ? memory_->allocate(bytes) : ::operator new(bytes));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (memory_)
      memory_->free(p, n * sizeof(T));
    else
      ::operator delete(p);
  }
  ColumnAllocator select_on_container_copy_construction() const { return {}; }
  friend bool operator==(const ColumnAllocator& a, const ColumnAllocator& b) {
    return a.memory_ == b.memory_;
  }

 private:
  template <typename U>
  friend class ColumnAllocator;
  ColumnMemory* memory_ = nullptr;  // null: the heap
};

}  // namespace quorvet
