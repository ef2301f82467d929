// An input file served as lines: read whole into memory when it is opened,
// or a window at a time as its lines are read; and the blocks that inputs
// are read whole into.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/byte_source.h"
#include "support/line_reader.h"
#include "support/platform.h"

namespace quorvet {

/// How a text input is read: whole when it is opened (for readers that look
/// back and forth in it), or a window at a time as its lines are read (for
/// readers that read on).
enum class TextReading { Whole, InWindows };

class InputFile {
 public:
  /// A file read whole into `bytes`.
  InputFile(std::string name, platform::LargeBuffer bytes)
      : name_(std::move(name)),
        bytes_(std::move(bytes)),
        lines_(std::string_view(bytes_.data(), bytes_.size())) {}
  /// A file read a window at a time from `source`.
  InputFile(std::string name, std::unique_ptr<FileBytes> source)
      : name_(std::move(name)), source_(std::move(source)), lines_(*source_) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& name() const { return name_; }
  /// The bytes of a file read whole.
  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  size_t size() const { return lines_.size(); }
  LineReader& lines() { return lines_; }
  /// The errno of a read that failed while the lines were read; 0 when none
  /// did.
  int readError() const { return source_ && source_->failed() ? source_->error() : 0; }
  /// The block the file was read into, for the next input; the file is
  /// read no more.
  platform::LargeBuffer takeBlock() { return std::move(bytes_); }

 private:
  std::string name_;
  platform::LargeBuffer bytes_;
  std::unique_ptr<FileBytes> source_;
  LineReader lines_;
};

/// Blocks of closed inputs, kept by their owner for its next inputs: the
/// files of a group then touch fresh memory (dear on virtual machines: each
/// page is found, cleared and mapped on first touch) only while they grow.
/// No more are kept than were ever in use at once. For one thread.
class SpareInputBlocks {
 public:
  /// A block of `size` bytes: a kept one where one is large enough.
  platform::LargeBuffer take(size_t size);
  void keep(platform::LargeBuffer block) noexcept;

 private:
  std::vector<platform::LargeBuffer> blocks_;
};

/// Reads `file` whole into `bytes`, a block from `spare`; false with the
/// reason in `error`.
bool readWhole(platform::File& file, SpareInputBlocks& spare, platform::LargeBuffer& bytes,
               int& error);

}  // namespace quorvet
