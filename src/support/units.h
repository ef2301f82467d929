// The unit table: every file that the driver and the writers open gets a
// unit number (1001..2000) from here, with the console dialogue that runs
// when a file cannot be opened.
//
// Input files are read whole into memory and served as lines; output files
// are written through one large buffer. A failure to open or to write ends
// the run (ConversionError, reported by the driver).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/console.h"
#include "support/line_reader.h"
#include "support/platform.h"

namespace quorvet {

/// Thrown when an output file cannot be written (disk full, I/O error).
struct WriteFailure {
  std::string name;
  int error;  // errno, or 0 when `reason` says what happened
  std::string reason = {};
};

class InputFile {
 public:
  InputFile(std::string name, std::string bytes)
      : name_(std::move(name)), bytes_(std::move(bytes)), lines_(bytes_) {}
  const std::string& name() const { return name_; }
  std::string_view bytes() const { return bytes_; }
  LineReader& lines() { return lines_; }

 private:
  std::string name_;
  std::string bytes_;
  LineReader lines_;
};

class OutputFile {
 public:
  OutputFile(std::string name, platform::File file)
      : name_(std::move(name)), file_(std::move(file)) {
    buf_.reserve(kBlock);
  }
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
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
  /// Writes what is pending; throws ConversionError.
  void flush();
  /// Flushes and closes; throws ConversionError. Closing twice is harmless.
  void close();
  /// Closes without reporting failures (the run is ending anyway).
  void closeQuietly() noexcept;
  /// Flushes and closes because the same file is being opened again on
  /// another unit; anything written here afterwards is an error.
  void closeForReuse();

 private:
  static constexpr size_t kBlock = 1 << 20;
  std::string name_;
  platform::File file_;
  std::string buf_;
  std::string translated_;  // the pending text with the system's line ends
  bool afterCr_ = false;    // the last byte written was a CR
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

  InputFile& input(int unit);
  OutputFile& output(int unit);

 private:
  struct Slot {
    int unit = 0;
    bool open = false;
    std::unique_ptr<InputFile> in;
    std::unique_ptr<OutputFile> out;
    platform::FileIdentity identity;
  };
  enum class Kind { Input, Output };

  int openUnit(std::string_view name, Kind kind);
  /// Attempt loop with the console dialogue; fills `slot`.
  void openFile(std::string name, Kind kind, Slot& slot);
  /// Asks for another name; returns the new name or the old one.
  std::string namePrompt(const std::string& name);
  Slot* holder(const std::string& name);
  Slot& slotOf(int unit);

  /// True when `file` is a file that this run reads or has read.
  bool isInput(const platform::FileIdentity& file) const;

  Console& console_;
  std::vector<Slot> slots_;
  std::vector<platform::FileIdentity> inputs_;  // every input of the run
};

}  // namespace quorvet
