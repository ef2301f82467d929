#include "support/line_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvet {

namespace {
constexpr size_t kCrStretch = 64 * 1024;
constexpr size_t kFirstRead = 1024;

// Windows editors start a UTF-8 text with a byte-order mark; it is no part
// of the first line (it would become part of the first name read).
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

LineReader::LineReader(std::string_view bytes) : memory_(bytes.data()), end_(bytes.size()) {
  have_ = end_;
  if (bytes.starts_with(kByteOrderMark)) begin_ = kByteOrderMark.size();
  moveTo(begin_, 0);
}

LineReader::LineReader(ByteSource& source, size_t window)
    : source_(&source),
      windowBytes_(std::max<size_t>(window, 1)),
      readAhead_(kFirstRead),
      end_(source.size()) {
  char start[kByteOrderMark.size()];
  const size_t got = source.readAt(0, start, sizeof start);
  if (std::string_view(start, got) == kByteOrderMark) begin_ = kByteOrderMark.size();
  moveTo(begin_, 0);
}

LineReader LineReader::startingAt(size_t offset, int linesBefore) const {
  LineReader other;
  if (source_) {
    // A window of its own, read afresh: nothing is shared between threads.
    other.source_ = source_;
    other.windowBytes_ = windowBytes_;
    other.readAhead_ = kFirstRead;
    other.begin_ = begin_;
    other.end_ = end_;
  } else {
    other = *this;
  }
  other.moveTo(offset, linesBefore);
  return other;
}

void LineReader::moveTo(size_t offset, int linesBefore, size_t lineBefore) {
  pos_ = std::min(offset, end_);
  line_ = linesBefore;
  depth_ = 0;
  if (lineBefore < pos_) {
    history_[0] = lineBefore;
    depth_ = 1;
  }
  // From a source, a window that does not hold what may be read from here
  // is read afresh.
  const size_t keepFrom = depth_ > 0 ? history_[0] : pos_;
  if (source_ && (keepFrom < base_ || pos_ > windowEnd())) {
    base_ = keepFrom;
    have_ = 0;
    readAhead_ = kFirstRead;
  }
  forgetCrs();
}

void LineReader::readOn() {
  // The lines that back() may return to go on in the window.
  const size_t keepFrom = depth_ > 0 ? history_[depth_ - 1] : pos_;
  const size_t kept = windowEnd() - keepFrom;
  const size_t from = windowEnd();
  // The first read on for a line turns to the other window; any more read
  // on into that one. A window is made once at its most (the rest of a
  // smaller text), and more only for a line longer than half of it; the
  // reads grow up to it.
  std::vector<char>& next = windows_[turned_ ? current_ : 1 - current_];
  const size_t most = std::max(std::min(windowBytes_, end_ - keepFrom), 2 * kept);
  const size_t want = std::min({readAhead_, end_ - from, most - kept});
  if (next.capacity() < most) next.reserve(most);
  if (next.size() < kept + want) next.resize(kept + want);
  if (kept > 0 && &next != &windows_[current_])
    std::memcpy(next.data(), at(keepFrom), kept);
  else if (kept > 0 && keepFrom != base_)
    std::memmove(next.data(), at(keepFrom), kept);
  current_ = static_cast<int>(&next - windows_);
  turned_ = true;
  base_ = keepFrom;
  readAhead_ = std::min(2 * readAhead_, windowBytes_);
  const size_t got = want > 0 ? source_->readAt(from, next.data() + kept, want) : 0;
  have_ = kept + got;
  if (got < want) end_ = from + got;  // cut short: the text ends there
  forgetCrs();
}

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
    const size_t end = std::min(windowEnd(), std::max(to, crChecked_ + kCrStretch));
    const void* cr = std::memchr(at(crChecked_), '\r', end - crChecked_);
    if (cr) crAt_ = crChecked_ + static_cast<size_t>(static_cast<const char*>(cr) - at(crChecked_));
    crChecked_ = end;
  }
  return crAt_ < to ? crAt_ : std::string_view::npos;
}

bool LineReader::next(std::string_view& line) {
  if (pos_ >= end_) return false;
  history_[2] = history_[1];
  history_[1] = history_[0];
  history_[0] = pos_;
  if (depth_ < 3) ++depth_;
  ++line_;
  turned_ = false;
  // The line ends at its LF, or at the end of the text; from a source, the
  // window is read on until it holds one or the other, or a CR on its own.
  size_t len = 0;
  const void* nl = nullptr;
  for (;;) {
    const size_t left = pos_ < windowEnd() ? windowEnd() - pos_ : 0;
    nl = left > 0 ? std::memchr(at(pos_), '\n', left) : nullptr;
    len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - at(pos_)) : left;
    if (nl || windowEnd() >= end_) break;
    if (left > 1 && crBetween(pos_, windowEnd() - 1) != std::string_view::npos) break;
    readOn();
  }
  size_t end = nl ? len + 1 : len;
  // A CR ends the line too: before an LF it belongs to the CR LF pair, on
  // its own it is the line end of an old Mac file.
  const size_t cr = crBetween(pos_, pos_ + len);
  if (cr != std::string_view::npos) {
    const size_t inLine = cr - pos_;
    if (inLine + 1 < len || !nl) end = inLine + 1;
    len = inLine;
  }
  line = std::string_view(at(pos_), len);
  pos_ += end;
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

}  // namespace quorvet
