// An input file, read whole into memory when it is opened and served as
// lines, and the blocks that inputs are read into.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/line_reader.h"
#include "support/platform.h"

namespace quorvet {

class InputFile {
 public:
  InputFile(std::string name, platform::LargeBuffer bytes)
      : name_(std::move(name)),
        bytes_(std::move(bytes)),
        lines_(std::string_view(bytes_.data(), bytes_.size())) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& name() const { return name_; }
  std::string_view bytes() const { return {bytes_.data(), bytes_.size()}; }
  LineReader& lines() { return lines_; }
  /// The block the file was read into, for the next input; the file is
  /// read no more.
  platform::LargeBuffer takeBlock() { return std::move(bytes_); }

 private:
  std::string name_;
  platform::LargeBuffer bytes_;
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
