// Free-form reading of a list of items from one line of text.
//
// Leading blanks are skipped; items are separated by blanks or one comma
// (tabs count as blanks); a slash ends the list; a quoted text ('...' or
// "...") is one item. Integers are an optional sign and decimal digits;
// reals may also have a point and an exponent (e, E, d or D), and NaN or
// Inf(inity) in any case. Reading past the end of the list, an empty item
// between two commas, or an item that is not of the asked kind is a
// failure: the read returns false and the variable keeps its value.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace quorvet {

class ListReader {
 public:
  explicit ListReader(std::string_view text) : text_(text) {}

  bool readInt(int& value);
  bool readReal(float& value);
  bool readReal(double& value);
  /// Reads the next item as readReal would, for a value that is not kept:
  /// a plain number is only checked, which costs a fraction of converting it.
  bool skipReal();
  /// A word (ending at a blank, comma or slash) or a quoted text, unquoted.
  bool readItem(std::string& value);

  /// Position of the next unread character, 0-based.
  size_t position() const { return pos_; }

 private:
  /// Moves to the next item; false when the list has ended.
  bool nextItem(std::string_view& item);
  /// Reads the next item when it is a plain number; false, with nothing
  /// moved, for anything else.
  template <typename F>
  bool quickItem(F& value);

  std::string_view text_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool first_ = true;
};

/// Count of number tokens on a line; negative (minus the count so far) when
/// the line holds other text. "!" and "#" start a comment.
int countNumbers(std::string_view line);

/// For a line of numbers some of which stand as runs of "*" (what a
/// Fortran program prints for a value too wide for its field): how many
/// numbers stand beside the stars. -1 for a line without "*", or with other
/// text. "!" and "#" start a comment.
int numbersBesideStars(std::string_view line);

/// True when the first free-form item of `text` is an integer; `value` then
/// holds it, else it is left unchanged.
bool leadingInt(std::string_view text, int& value);

/// Reads a plain number (sign, digits, point, exponent) from the start of
/// [from, end) when that is quick and exact; returns the end of the number,
/// or null, and then parseReal on the whole token gives the answer.
const char* quickReal(const char* from, const char* end, float& value);

/// Parses one whole token as an integer / real with the rules above.
bool parseInt(std::string_view token, int& value);
bool parseReal(std::string_view token, float& value);
bool parseReal(std::string_view token, double& value);

/// A number in a fixed-width field whose blanks are ignored wherever they
/// stand ("  2 5" is 25). A field of blanks, or an empty one (beyond the end
/// of a short line), is 0.
bool parseFixedField(std::string_view field, int& value);

/// parseFixedField for a field that is not one plain number: its blanks are
/// deleted and the rest parsed.
bool parseFixedFieldPacked(std::string_view field, float& value);

// Inline: the readers of fixed fields call it for every value.
inline bool parseFixedField(std::string_view field, float& value) {
  // Runs of blanks measured eight bytes at a time: fields are mostly blanks.
  const char* p = field.data();
  const char* const stop = p + field.size();
  while (stop - p >= 8 && std::memcmp(p, "        ", 8) == 0) p += 8;
  while (p < stop && *p == ' ') ++p;
  if (p == stop) {
    value = 0.0f;
    return true;
  }
  // Nearly always one plain number, right-aligned: read in place.
  const char* after = quickReal(p, stop, value);
  while (after && after < stop && *after == ' ') ++after;
  if (after == stop) return true;
  return parseFixedFieldPacked(field.substr(static_cast<size_t>(p - field.data())), value);
}

}  // namespace quorvet
