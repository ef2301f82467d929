#include "support/line_reader.h"

#include <cstring>

namespace quorvet {

LineReader::LineReader(std::string_view bytes)
    : bytes_(bytes),
      hasCr_(!bytes.empty() && std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) {}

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
  size_t end = nl ? len + 1 : len;
  if (hasCr_) {
    // A CR ends the line too: before an LF it belongs to the CR LF pair, on
    // its own it is the line end of an old Mac file.
    const void* cr = std::memchr(start, '\r', len);
    if (cr) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - start);
      if (at + 1 < len || !nl) end = at + 1;
      len = at;
    }
  }
  pos_ += end;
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
