#include "support/input_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/work_aside.h"

namespace quorvet {

namespace {

// Small files come and go through the heap.
constexpr size_t kKeptFrom = size_t{64} << 10;

// Where the later half of a block starts: on a 2 MiB page of its own.
constexpr size_t kHalfAlignment = size_t{2} << 20;

// Fills `block` from the start of `file`; returns the bytes read, fewer
// when the file is shorter. The later half of a large block is read aside
// at once: fresh memory is cleared by the system as it is first written,
// and two cores clear it in half the time.
size_t readStart(platform::File& file, platform::LargeBuffer& block) {
  const size_t size = block.size();
  const size_t half = (size / 2) & ~(kHalfAlignment - 1);
  size_t later = 0;
  WorkAside aside;
  const bool split = half > 0 && aside.start(size - half, [&] {
    later = file.readAt(half, block.data() + half, size - half);
  });
  const size_t first = file.readAt(0, block.data(), split ? half : size);
  if (!split) return first;
  aside.join();  // a read throws nothing
  return first < half ? first : half + later;
}

}  // namespace

platform::LargeBuffer SpareInputBlocks::take(size_t size) {
  if (size < kKeptFrom) return platform::LargeBuffer(size);
  auto best = blocks_.end();
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
    if (it->capacity() >= size && (best == blocks_.end() || it->capacity() < best->capacity()))
      best = it;
  if (best != blocks_.end()) {
    platform::LargeBuffer block = std::move(*best);
    blocks_.erase(best);
    block.setSize(size);
    return block;
  }
  // None is large enough: the new block takes the place of one kept, so
  // that no more are held than were ever in use at once.
  if (!blocks_.empty()) blocks_.pop_back();
  // Room to spare, so that a file a little longer than the last fits.
  platform::LargeBuffer block(size + size / 8);
  block.setSize(size);
  return block;
}

void SpareInputBlocks::keep(platform::LargeBuffer block) noexcept {
  if (block.capacity() < kKeptFrom) return;
  try {
    blocks_.push_back(std::move(block));
  } catch (...) {  // not kept, then: freed
  }
}

bool readWhole(platform::File& file, SpareInputBlocks& spare, platform::LargeBuffer& bytes,
               int& error) {
  // Straight into a block of the file's size; what a file that grows
  // meanwhile adds is read on into a larger block. Binary: a Ctrl-Z byte or
  // a CR is data.
  platform::LargeBuffer block = spare.take(static_cast<size_t>(file.size()));
  size_t have = readStart(file, block);
  for (;;) {
    if (have == block.size()) {
      char probe[1 << 16];
      const size_t got = file.readAt(have, probe, sizeof probe);
      if (got == 0) break;
      platform::LargeBuffer larger(std::max(2 * block.size(), have + got));
      std::memcpy(larger.data(), block.data(), have);
      std::memcpy(larger.data() + have, probe, got);
      block = std::move(larger);
      have += got;
      continue;
    }
    const size_t got = file.readAt(have, block.data() + have, block.size() - have);
    if (got == 0) break;
    have += got;
  }
  if (file.error() != 0) {
    error = file.error();
    return false;
  }
  block.setSize(have);  // a file that shrank meanwhile
  bytes = std::move(block);
  return true;
}

}  // namespace quorvet
