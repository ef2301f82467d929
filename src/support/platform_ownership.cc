// Moving and freeing a File or a LargeBuffer: the same on every system.
#include <utility>

#include "support/platform.h"

namespace quorvet::platform {

File::~File() { close(); }

// The source is left holding kClosed, so its destructor releases nothing; the error code is copied
// because an atomic cannot be moved.
File::File(File&& other) noexcept
    : native_(std::exchange(other.native_, kClosed)), error_(other.error_.load()) {}

File& File::operator=(File&& other) noexcept {
  // Self-assignment is skipped: closing first would lose the very handle about to be taken.
  if (this != &other) {
    close();
    native_ = std::exchange(other.native_, kClosed);
    error_ = other.error_.load();
  }
  return *this;
}

LargeBuffer::~LargeBuffer() { release(); }

// Every field of the source is reset, so only the new owner frees the block.
LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    // The block held now is freed first; mapped_ moves with the data, as it tells a mapped block
    // from heap memory.
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

}  // namespace quorvet::platform
