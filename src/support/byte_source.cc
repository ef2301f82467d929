#include "support/byte_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvet {

size_t MemoryBytes::readAt(uint64_t offset, void* to, size_t count) {
  if (offset >= bytes_.size()) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, bytes_.size() - offset));
  std::memcpy(to, bytes_.data() + offset, n);
  return n;
}

FileBytes::FileBytes(const std::string& path)
    // Binary, and only regular files, so a pipe cannot stall the open and a
    // Ctrl-Z byte is data like any other.
    : FileBytes(platform::openForReading(path)) {}

FileBytes::FileBytes(platform::File file) : file_(std::move(file)) {
  if (file_.isOpen()) size_ = file_.size();
}

FileBytes::~FileBytes() = default;

size_t FileBytes::readAt(uint64_t offset, void* to, size_t count) {
  if (!file_.isOpen()) return 0;
  const size_t done = file_.readAt(offset, to, count);
  if (done < count && file_.error() != 0) failed_ = true;
  return done;
}

}  // namespace quorvet
