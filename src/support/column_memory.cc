#include "support/column_memory.h"

#include <cstddef>
#include <new>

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

// Small columns (short hydrographs, many small files) come from the heap,
// until a file has taken kSmallFromHeap of them: a wide file's thousands
// of short columns are then carved too, not grown through the heap a page
// and a page fault at a time. Big ones get a mapping of their own.
constexpr size_t kSmallest = 4096;
constexpr size_t kSmallFromHeap = size_t{1} << 20;
constexpr size_t kBlockBytes = size_t{32} << 20;
constexpr size_t kLargest = kBlockBytes / 4;
constexpr size_t kGrain = 64;

size_t rounded(size_t bytes) { return (bytes + kGrain - 1) & ~(kGrain - 1); }

}  // namespace

bool ColumnMemory::carved(const void* column) const {
  const auto* at = static_cast<const char*>(column);
  for (const platform::LargeBuffer& block : blocks_)
    if (at >= block.data() && at < block.data() + block.size()) return true;
  return false;
}

void* ColumnMemory::allocate(size_t bytes) {
  if (!kCarve || (bytes < kSmallest && smallBytes_.fetch_add(bytes) < kSmallFromHeap))
    return ::operator new(bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  if (bytes > kLargest) {
    platform::LargeBuffer own(bytes);
    void* column = own.data();
    own_.emplace(column, std::move(own));
    ++out_;
    return column;
  }
  const size_t size = rounded(bytes);
  if (const auto spare = spare_.find(size); spare != spare_.end() && !spare->second.empty()) {
    void* column = spare->second.back();
    spare->second.pop_back();
    ++out_;
    return column;
  }
  // On into the blocks kept from earlier files, then a new one.
  while (block_ < blocks_.size() && blocks_[block_].size() - used_ < size) {
    ++block_;
    used_ = 0;
  }
  if (block_ == blocks_.size()) blocks_.emplace_back(kBlockBytes);
  void* column = blocks_[block_].data() + used_;
  used_ += size;
  ++out_;
  return column;
}

void ColumnMemory::free(void* column, size_t bytes) noexcept {
  if (!column) return;
  if (!kCarve) return ::operator delete(column);
  std::unique_lock<std::mutex> lock(mutex_);
  if (bytes < kSmallest && !carved(column)) {
    lock.unlock();
    return ::operator delete(column);
  }
  --out_;
  if (bytes > kLargest) {
    own_.erase(column);
    return;
  }
  try {
    spare_[rounded(bytes)].push_back(column);
  } catch (...) {
    // Not kept for reuse in this file: it is handed out again after the next reuseAll.
  }
}

void ColumnMemory::reuseAll() noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_ != 0) return;
  spare_.clear();
  block_ = used_ = 0;
  smallBytes_ = 0;
}

void ColumnMemory::releaseUnused() noexcept {
  std::lock_guard<std::mutex> lock(mutex_);
  if (blocks_.empty()) return;
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block_ + 1), blocks_.end());
  blocks_[block_].releaseFrom(used_);
}

size_t ColumnMemory::heldBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocks_.size() * kBlockBytes;
}

}  // namespace quorvet
