// Lines of plain numbers split at once, 16 bytes at a time, for the rows
// of a model's table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvet {

/// A line that holds nothing but plain numbers (digits with at most one
/// point: no sign, no exponent) and blanks, its items found at once, 16
/// bytes at a time: the rows of a model's table are such lines, and taking
/// them item by item costs most of their reading. Where take() accepts a
/// line, a ListReader reads the same items from it.
class PlainNumberLine {
 public:
  /// False for any other line, and for one of more than 127 bytes: a
  /// ListReader reads those.
  bool take(std::string_view line);
  /// Items `wanted[0]` < `wanted[1]` < ... (counted from 0) of the line
  /// taken, into `picked`; false when the line has no item `wanted.back()`.
  /// The rows of a table are laid out alike: a line with its blanks where
  /// the last one had them gets the places found for that one again.
  bool pick(std::span<const int> wanted, std::span<std::string_view> picked);
  /// The value of an item of such a line as a ListReader reads it (the
  /// same bits).
  static bool value(std::string_view item, float& value);

 private:
  static bool fullValue(std::string_view item, float& value);
  bool pickAfresh(std::span<const int> wanted, std::span<std::string_view> picked) const;

  std::string_view line_;
  // One bit per byte, the first byte lowest, in two words: where items
  // start, and the blanks (every byte past the line counts as one).
  uint64_t starts_[2] = {};
  uint64_t blanks_[2] = {};
  // What the last pick of at most kRemembered items found, and for which
  // blanks.
  static constexpr size_t kRemembered = 4;
  struct Picked {
    bool valid = false;
    bool found = false;
    uint64_t blanks[2] = {};
    size_t count = 0;
    int wanted[kRemembered] = {};
    uint8_t start[kRemembered] = {}, length[kRemembered] = {};
  } last_;
};

}  // namespace quorvet
