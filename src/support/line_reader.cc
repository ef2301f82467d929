#include "support/line_reader.h"

#include <cstring>

namespace quorvet {

bool LineReader::next(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  history_[2] = history_[1];
  history_[1] = history_[0];
  history_[0] = pos_;
  if (depth_ < 3) ++depth_;
  ++line_;
  const char* start = bytes_.data() + pos_;
  const size_t left = bytes_.size() - pos_;
  const void* nl = std::memchr(start, '\n', left);
  size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : left;
  pos_ += nl ? len + 1 : len;
  if (len > 0 && start[len - 1] == '\r') --len;
  line = std::string_view(start, len);
  return true;
}

void LineReader::back() {
  if (depth_ == 0) return;
  pos_ = history_[0];
  history_[0] = history_[1];
  history_[1] = history_[2];
  --depth_;
  --line_;
}

void LineReader::rewind() {
  pos_ = 0;
  depth_ = 0;
  line_ = 0;
}

}  // namespace quorvet
