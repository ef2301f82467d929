// Lines of a text: held in memory, or read from a file a window at a time.
//
// LF, CR LF and a CR on its own (old Mac files) end a line; the line end is
// not part of the line. A last line without a line end is still a line, and
// a UTF-8 byte-order mark at the start is skipped. The reader can step back
// over the last two lines it returned, so that a line can be read again.
// Offsets count from the start of the text, whichever way it is held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/byte_source.h"

namespace quorvet {

class LineReader {
 public:
  /// Bytes read from a source at a time, unless a line needs more: a
  /// window that stays in the processor's cache, and few fresh pages (each
  /// first touch of one is dear on a virtual machine).
  static constexpr size_t kWindowBytes = size_t{64} << 10;

  LineReader() = default;
  /// The lines of `bytes`, which the caller keeps alive.
  explicit LineReader(std::string_view bytes);
  /// The lines of `source` (kept alive by the caller), read `window` bytes
  /// at a time: a large file then costs no memory of its size, and the
  /// system clears no fresh page for it. A line returned stays valid while
  /// the next one is read, and no longer. A source that ends early (a read
  /// failing, a file cut short meanwhile) ends the text there; its failed()
  /// tells which.
  explicit LineReader(ByteSource& source, size_t window = kWindowBytes);

  /// The next line, or false at the end of the text.
  bool next(std::string_view& line);
  /// True when no line is left.
  bool atEnd() const { return pos_ >= end_; }
  /// Steps back over the last line returned (up to two in a row).
  void back();
  /// Back to the first line.
  void rewind() { moveTo(begin_, 0); }
  /// Number (from 1) of the line last returned; 0 before the first.
  int lineNumber() const { return line_; }
  /// Where the next line starts in the text.
  size_t offset() const { return pos_; }
  /// Where the line last returned starts.
  size_t lineOffset() const { return history_[0]; }
  /// Adds `lines` to the line numbers (of a reader started inside the text
  /// before the lines above it were counted).
  void countLinesBefore(int lines) { line_ += lines; }
  /// Where the text ends.
  size_t size() const { return end_; }
  /// The whole text, for a text held in memory; empty for one read from a
  /// source.
  std::string_view text() const {
    return source_ ? std::string_view() : std::string_view(memory_, end_);
  }
  /// A reader of the same text whose next line starts at `offset` and is
  /// line `linesBefore` + 1; it cannot step back before it. One of a source
  /// reads its own window, and may be used on another thread.
  LineReader startingAt(size_t offset, int linesBefore) const;
  /// Makes the next line the one at `offset`, line `linesBefore` + 1. The
  /// reader can step back onto the line before it when `lineBefore` says
  /// where that starts, and not before.
  void moveTo(size_t offset, int linesBefore, size_t lineBefore = std::string_view::npos);

 private:
  const char* at(size_t offset) const {
    return (source_ ? windows_[current_].data() : memory_) + (offset - base_);
  }
  size_t windowEnd() const { return base_ + have_; }
  /// Reads on from the source, keeping the lines that back() may return to;
  /// a source that gives less than it should ends the text there.
  void readOn();

  // In memory: the text, held as one window from offset 0.
  const char* memory_ = nullptr;
  // From a source: the window holds the bytes [base_, base_ + have_). Two
  // take turns, so that the line before the one being read stays where it
  // was while the lines that back() may return to go on in the other.
  ByteSource* source_ = nullptr;
  std::vector<char> windows_[2];
  int current_ = 0;
  bool turned_ = false;  // while the line being read
  size_t windowBytes_ = 0;
  size_t base_ = 0;
  size_t have_ = 0;
  // Bytes to read next: few after a move (a reader that hops from line to
  // line far apart reads little), then twice as many each time, up to a
  // window.
  size_t readAhead_ = 0;

  size_t begin_ = 0;  // after a byte-order mark
  size_t end_ = 0;
  size_t pos_ = 0;
  size_t history_[3] = {0, 0, 0};  // start offsets of the last lines returned
  int depth_ = 0;
  int line_ = 0;
  // The text is searched for CRs a stretch at a time as lines are read, not
  // all at once: a thread reading part of a large file looks through that
  // part only. No CR stands in [crFrom_, crChecked_) but at crAt_ (npos when
  // none was found there).
  size_t crFrom_ = 0;
  size_t crChecked_ = 0;
  size_t crAt_ = std::string_view::npos;
  void forgetCrs() {
    crFrom_ = crChecked_ = pos_;
    crAt_ = std::string_view::npos;
  }
  /// The first CR in [from, to), or npos; `to` is within the window.
  size_t crBetween(size_t from, size_t to) {
    // Nearly always: a line inside the stretch already looked through.
    if (crAt_ == std::string_view::npos && from >= crFrom_ && to <= crChecked_)
      return std::string_view::npos;
    return crBetweenLookingOn(from, to);
  }
  size_t crBetweenLookingOn(size_t from, size_t to);
};

}  // namespace quorvet
