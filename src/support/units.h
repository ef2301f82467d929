// The unit table: every file that the driver and the writers open gets a
// unit number (1001..2000) from here, with the console dialogue that runs
// when a file cannot be opened.
//
// Input files are read whole into memory and served as lines; output files
// are written through one large buffer. A failure to open or to write ends
// the run (ConversionError, reported by the driver).
//
// An output is written to a hidden file beside it and takes its name only
// when it is complete and closed: a run that fails or is interrupted leaves
// no partial file, and an earlier output of that name stays as it was.
// Devices (/dev/null, a terminal) are written directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/background_writer.h"
#include "support/console.h"
#include "support/line_reader.h"
#include "support/platform.h"

namespace quorvet {

class InputFile {
 public:
  InputFile(std::string name, platform::LargeBuffer bytes)
      : name_(std::move(name)),
        bytes_(std::move(bytes)),
        lines_(std::string_view(bytes_.data(), bytes_.size())) {}
  /// Keeps a large block for the next input.
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& name() const { return name_; }
  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  LineReader& lines() { return lines_; }

 private:
  std::string name_;
  platform::LargeBuffer bytes_;
  LineReader lines_;
};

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
    if (buf_.size() >= kBlock) handOver();
  }
  /// Blocks of about this size are handed to the writer thread; a row never
  /// makes a buffer outgrow twice this, so buffers are not reallocated.
  static constexpr size_t kBlock = 1 << 18;

  /// Writes what is pending and waits until it is written; throws
  /// ConversionError.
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
  /// Hands the full buffer to the writer thread and goes on in the other.
  void handOver();
  /// Waits for the block handed over last; throws ConversionError when it
  /// could not be written.
  void finishHandedOver();
  /// The pending text as it goes to the file, in `to`.
  void toFileBytes(std::string& to);
  void discardTemporary() noexcept;

  std::string name_;
  platform::File file_;
  std::string temporary_;  // empty when written directly
  std::string target_;
  int registered_ = -1;  // place in the list of files removed on a signal
  std::string buf_;
  PendingWrite handedOver_;  // the block the writer thread has
  bool afterCr_ = false;     // the last byte written was a CR
  bool reused_ = false;
};

class UnitTable {
 public:
  explicit UnitTable(Console& console, int base = 1000);
  ~UnitTable();

  /// Opens an existing file for reading (kind "I "); returns its unit.
  int openInput(std::string_view name);
  /// Creates or replaces a file for writing (kind "O "); returns its unit.
  int openOutput(std::string_view name);
  /// Closes the file on `unit` and sets `unit` to 0; unknown units are ignored.
  void close(int& unit);
  /// Closes every open unit without messages (when the run ends).
  void closeAll() noexcept;
  /// Records `name` as an input of this run (for files read outside the
  /// table): no output may replace it.
  void protectInput(const std::string& name);
  /// True when `name` is a file that an output of this run was closed as.
  bool writtenThisRun(const std::string& name) const;
  /// True when `name` is a file that this run reads or has read.
  bool readThisRun(const std::string& name) const;

  /// From now on an output closed here is flushed but neither closed nor
  /// put in its place: takeHeldOutputs() hands it over, and publish() on
  /// the table that commits it finishes it.
  void holdOutputs() { holding_ = true; }
  std::vector<std::unique_ptr<OutputFile>> takeHeldOutputs() { return std::move(held_); }
  /// Closes a held output, puts it in its place and counts it as written by
  /// this table's run; throws ConversionError.
  void publish(OutputFile& out);

  InputFile& input(int unit);
  OutputFile& output(int unit);

 private:
  struct Slot {
    int unit = 0;
    bool open = false;
    std::unique_ptr<InputFile> in;
    std::unique_ptr<OutputFile> out;
    platform::FileIdentity identity;
    // An output written beside its target: the target's folder and name,
    // as the target itself may not exist yet.
    platform::FileIdentity folder;
    std::string targetBase;
  };
  enum class Kind { Input, Output };

  int openUnit(std::string_view name, Kind kind);
  /// Attempt loop with the console dialogue; fills `slot`.
  void openFile(std::string name, Kind kind, Slot& slot);
  /// Asks for another name; returns the new name or the old one.
  std::string namePrompt(const std::string& name);
  Slot* holder(const std::string& name);
  void noteWritten(const std::string& target);
  Slot& slotOf(int unit);

  /// True when `file` is a file that this run reads or has read.
  bool isInput(const platform::FileIdentity& file) const;

  Console& console_;
  std::vector<Slot> slots_;
  std::vector<platform::FileIdentity> inputs_;   // every input of the run
  std::vector<platform::FileIdentity> written_;  // every output closed so far
  bool holding_ = false;
  std::vector<std::unique_ptr<OutputFile>> held_;
};

}  // namespace quorvet
