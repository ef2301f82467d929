// An input file, read whole into memory when it is opened and served as
// lines. The large block it was read into is kept, when the input closes,
// for the next input.
#pragma once

#include <string>
#include <string_view>
#include <utility>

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

/// Reads `file` whole into `bytes`, in a block kept from a closed input
/// where one is large enough; false with the reason in `error`.
bool readWhole(platform::File& file, platform::LargeBuffer& bytes, int& error);

}  // namespace quorvet
