// What is the same on every system: the members of File and LargeBuffer that
// only move them, and what is built on the file calls alone.
#include <utility>

#include "support/platform.h"

namespace quorvet::platform {

File::~File() { close(); }

File::File(File&& other) noexcept
    : native_(std::exchange(other.native_, kClosed)), error_(other.error_.load()) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    native_ = std::exchange(other.native_, kClosed);
    error_ = other.error_.load();
  }
  return *this;
}

LargeBuffer::~LargeBuffer() { release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

std::string readFileStart(const std::string& path, size_t count) {
  File file = openForReading(path);
  std::string bytes(file.isOpen() ? count : 0, '\0');
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace quorvet::platform
