// The members of File that are the same on every system.
#include <utility>

#include "support/platform.h"

namespace quorvet::platform {

File::~File() { close(); }

File::File(File&& other) noexcept
    : native_(std::exchange(other.native_, kClosed)), error_(other.error_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    native_ = std::exchange(other.native_, kClosed);
    error_ = other.error_;
  }
  return *this;
}

}  // namespace quorvet::platform
