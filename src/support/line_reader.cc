#include "support/line_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvet {

namespace {
constexpr size_t kCrWindow = 64 * 1024;

// Windows editors start a UTF-8 text with a byte-order mark; it is no part
// of the first line (it would become part of the first name read).
std::string_view withoutByteOrderMark(std::string_view bytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return bytes.substr(0, kMark.size()) == kMark ? bytes.substr(kMark.size()) : bytes;
}
}  // namespace

LineReader::LineReader(std::string_view bytes) : bytes_(withoutByteOrderMark(bytes)) {}

size_t LineReader::crBetweenLookingOn(size_t from, size_t to) {
  if (from < crFrom_ || from > crChecked_) {
    crFrom_ = crChecked_ = from;
    crAt_ = std::string_view::npos;
  }
  if (crAt_ != std::string_view::npos && crAt_ < from) {  // passed: look on from here
    crFrom_ = crChecked_ = from;
    crAt_ = std::string_view::npos;
  }
  while (crAt_ == std::string_view::npos && crChecked_ < to) {
    const size_t end = std::min(bytes_.size(), std::max(to, crChecked_ + kCrWindow));
    const void* cr = std::memchr(bytes_.data() + crChecked_, '\r', end - crChecked_);
    if (cr) crAt_ = static_cast<size_t>(static_cast<const char*>(cr) - bytes_.data());
    crChecked_ = end;
  }
  return crAt_ < to ? crAt_ : std::string_view::npos;
}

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
  // A CR ends the line too: before an LF it belongs to the CR LF pair, on
  // its own it is the line end of an old Mac file.
  const size_t cr = crBetween(pos_, pos_ + len);
  if (cr != std::string_view::npos) {
    const size_t at = cr - pos_;
    if (at + 1 < len || !nl) end = at + 1;
    len = at;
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
