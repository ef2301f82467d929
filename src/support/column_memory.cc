#include "support/column_memory.h"

#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "support/platform.h"

namespace quorvet {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVET_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUORVET_ADDRESS_SANITIZER)
// The sanitizer guards every allocation of its own; carving columns out of
// blocks would hide their overruns from it.
constexpr bool kCarve = false;
#else
constexpr bool kCarve = true;
#endif

// Small columns (short hydrographs, many small files) come from the heap as
// before; big ones get a mapping of their own.
constexpr size_t kSmallest = 4096;
constexpr size_t kBlockBytes = size_t{32} << 20;
constexpr size_t kLargest = kBlockBytes / 4;
constexpr size_t kGrain = 64;

size_t rounded(size_t bytes) { return (bytes + kGrain - 1) & ~(kGrain - 1); }

class ColumnMemory {
 public:
  void* allocate(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes > kLargest) {
      platform::LargeBuffer own(bytes);
      void* column = own.data();
      own_.emplace(column, std::move(own));
      return column;
    }
    const size_t size = rounded(bytes);
    std::vector<void*>& spare = spare_[size];
    if (!spare.empty()) {
      void* column = spare.back();
      spare.pop_back();
      return column;
    }
    if (blocks_.empty() || blocks_.back().size() - used_ < size) {
      blocks_.emplace_back(kBlockBytes);
      used_ = 0;
    }
    void* column = blocks_.back().data() + used_;
    used_ += size;
    return column;
  }

  void releaseUnused() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!blocks_.empty()) blocks_.back().releaseFrom(used_);
  }

  void free(void* column, size_t bytes) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes > kLargest) {
      own_.erase(column);
      return;
    }
    try {
      spare_[rounded(bytes)].push_back(column);
    } catch (...) {
      // Not kept for reuse: the block holds it until the process ends.
    }
  }

 private:
  std::mutex mutex_;
  std::vector<platform::LargeBuffer> blocks_;
  size_t used_ = 0;  // bytes handed out of the last block
  std::unordered_map<size_t, std::vector<void*>> spare_;
  std::unordered_map<void*, platform::LargeBuffer> own_;
};

ColumnMemory& columnMemory() {
  // Never destroyed: columns of static objects may be freed at exit.
  static ColumnMemory* memory = new ColumnMemory;
  return *memory;
}

}  // namespace

void* allocateColumn(size_t bytes) {
  if (!kCarve || bytes < kSmallest) return ::operator new(bytes);
  return columnMemory().allocate(bytes);
}

void releaseUnusedColumnMemory() noexcept {
  if (kCarve) columnMemory().releaseUnused();
}

void freeColumn(void* column, size_t bytes) noexcept {
  if (!column) return;
  if (!kCarve || bytes < kSmallest) return ::operator delete(column);
  columnMemory().free(column, bytes);
}

}  // namespace quorvet
