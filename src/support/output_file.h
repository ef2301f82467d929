// An output file, written through one large buffer whose full blocks a
// thread of their own writes. A failure to write ends the run
// (ConversionError, reported by the driver).
//
// An output is written to a hidden file beside it and takes its name only
// when it is complete and closed: a run that fails or is interrupted leaves
// no partial file, and an earlier output of that name stays as it was.
// Devices (/dev/null, a terminal) are written directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/platform.h"

namespace quorvet {

/// An empty buffer for output text, room for two blocks, taken from those
/// of closed outputs where one is kept.
std::string takeSpareBuffer();
/// Keeps `buffer` for a later output.
void keepSpareBuffer(std::string&& buffer) noexcept;

class OutputFile {
 public:
  /// Writes `name` directly on `file`.
  OutputFile(std::string name, platform::File file);
  /// Writes the file `temporary` on `file`, which replaces `target` on close().
  OutputFile(std::string name, platform::File file, std::string temporary, std::string target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  /// The file this output becomes when it is closed.
  const std::string& target() const { return target_; }
  /// The pending text; writers append to it and call flushIfFull() per row.
  /// Lines end in "\n" here; on the way to the file each becomes the
  /// system's line end (CR LF on Windows).
  std::string& buffer() { return buf_; }
  void line(std::string_view text) {
    buf_.append(text);
    buf_.push_back('\n');
  }
  void flushIfFull() {
    if (buf_.size() >= kBlock) flush();
  }
  /// Blocks of about this size are written at once; a row never makes a
  /// buffer outgrow twice this, so buffers are not reallocated.
  static constexpr size_t kBlock = 1 << 18;

  /// Appends the text of rows [from, to) of a table (counted from 0).
  using MakeRows = std::function<void(size_t from, size_t to, std::string& text)>;
  /// Writes rows [0, count) of a table whose rows are `rowLength` bytes
  /// each, "\n" included, as `make` makes them, in blocks. A large table is
  /// made and written in two halves at once, each straight to its place in
  /// the file (a terminal or a pipe, without places, is written in order);
  /// the file gets the same bytes either way. Throws what `make` or the
  /// file throws.
  void writeRows(size_t count, size_t rowLength, const MakeRows& make);

  /// Writes what is pending; throws ConversionError.
  void flush();
  /// Flushes, closes and puts the file in its place; throws
  /// ConversionError. Closing twice is harmless.
  void close();
  /// Gives the buffers back for other outputs once everything is written
  /// (an output held for later, with nothing more to write).
  void releaseBuffers() noexcept;
  /// Closes without reporting failures (the run is ending anyway); an
  /// output not yet in its place is thrown away.
  void closeQuietly() noexcept;
  /// Flushes and closes because the same file is being opened again on
  /// another unit; anything written here afterwards is an error.
  void closeForReuse();

 private:
  /// The pending text as it goes to the file, in `to`.
  void toFileBytes(std::string& to);
  /// writeRows() on two threads; false when the table is not worth it or
  /// the file has no places, and then nothing of it was written.
  bool writeRowsInHalves(size_t count, size_t rowLength, size_t perBlock, const MakeRows& make);
  /// Rows [from, to) made in blocks in `text` and written at `at` on.
  void writeRowsAt(size_t from, size_t to, uint64_t at, size_t perBlock, const MakeRows& make,
                   std::string& text);
  void discardTemporary() noexcept;

  std::string name_;
  platform::File file_;
  std::string temporary_;  // empty when written directly
  std::string target_;
  int registered_ = -1;  // place in the list of files removed on a signal
  std::string buf_;
  std::string fileBytes_;  // the pending text as it goes to the file
  bool afterCr_ = false;   // the last byte written was a CR
  bool reused_ = false;
};

/// Makes a hidden file beside `target` and the output `name` written on it,
/// which replaces `target` on close(); null when the file cannot be made,
/// with the reason in `error`.
std::unique_ptr<OutputFile> createOutputBeside(const std::string& name, const std::string& target,
                                               int& error);

}  // namespace quorvet
