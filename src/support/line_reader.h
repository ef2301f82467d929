// Whole lines of a text file held in memory.
//
// LF, CR LF and a CR on its own (old Mac files) end a line; the line end is
// not part of the line. A last line without a line end is still a line, and
// a UTF-8 byte-order mark at the start is skipped. The reader can step back
// over the last two lines it returned, so that a line can be read again.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(std::string_view bytes);

  /// The next line, or false at the end of the text.
  bool next(std::string_view& line);
  /// True when no line is left.
  bool atEnd() const { return pos_ >= bytes_.size(); }
  /// Steps back over the last line returned (up to two in a row).
  void back();
  /// Back to the first line.
  void rewind();
  /// Number (from 1) of the line last returned; 0 before the first.
  int lineNumber() const { return line_; }
  /// Where the next line starts in the text.
  size_t offset() const { return pos_; }
  /// Where the line last returned starts.
  size_t lineOffset() const { return history_[0]; }
  /// Adds `lines` to the line numbers (of a reader started inside the text
  /// before the lines above it were counted).
  void countLinesBefore(int lines) { line_ += lines; }
  std::string_view text() const { return bytes_; }
  /// A reader of the same text whose next line starts at `offset` and is
  /// line `linesBefore` + 1; it cannot step back before it.
  LineReader startingAt(size_t offset, int linesBefore) const {
    LineReader other = *this;
    other.pos_ = offset;
    other.line_ = linesBefore;
    other.depth_ = 0;
    other.forgetCrs();
    return other;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  size_t history_[3] = {0, 0, 0};  // start offsets of the last lines returned
  int depth_ = 0;
  int line_ = 0;
  // The text is searched for CRs a window at a time as lines are read, not
  // all at once: a thread reading part of a large file looks through that
  // part only. No CR stands in
  // [crFrom_, crChecked_) but at crAt_ (npos when none was found there).
  size_t crFrom_ = 0;
  size_t crChecked_ = 0;
  size_t crAt_ = std::string_view::npos;
  void forgetCrs() {
    crFrom_ = crChecked_ = pos_;
    crAt_ = std::string_view::npos;
  }
  /// The first CR in [from, to), or npos.
  size_t crBetween(size_t from, size_t to) {
    // Nearly always: a line inside the window already looked through.
    if (crAt_ == std::string_view::npos && from >= crFrom_ && to <= crChecked_)
      return std::string_view::npos;
    return crBetweenLookingOn(from, to);
  }
  size_t crBetweenLookingOn(size_t from, size_t to);
};

}  // namespace quorvet
