// Text tests, trimming and comparison of words, keywords and markers.
//
// Texts are held without their blank padding: the significant length of a
// text is its size once trailing blanks are dropped. A blank is the space
// character only; the tab is never a blank here.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

/// The text without trailing blanks.
std::string_view rtrim(std::string_view text);

/// The text without leading and trailing blanks; inner blanks and tabs stay.
std::string_view trimf(std::string_view text);

/// The text with every tab deleted (not replaced).
std::string removetabs(std::string_view text);

/// Deletes the tabs of `line` in place; true when nothing but blanks is left.
bool blank(std::string& line);

/// Left-adjusts `line` in place; true when it now starts with a digit, "-" or
/// "." or is empty.
bool numberline(std::string& line);

/// Same test as numberline() without rewriting: `line` is left-adjusted
/// first by the caller or not at all.
bool startsLikeNumber(std::string_view line);

/// The text with every double and single quote deleted.
std::string removequotes(std::string_view text);

/// ASCII case folding; other bytes pass unchanged. Trailing blanks dropped.
std::string uppercase(std::string_view text);
std::string lowercase(std::string_view text);

/// The form in which two words are compared: quotes and tabs removed,
/// surrounding blanks trimmed, upper case.
std::string normalizedWord(std::string_view text);

/// True when the two texts are the same word after normalisation.
bool asame(std::string_view a, std::string_view b);

/// True when `flag` occurs in `text`, ignoring ASCII case. An empty flag
/// occurs everywhere. Leading blanks of the flag count.
bool flagexists(std::string_view text, std::string_view flag);

/// flagexists() for the many callers that already know `flag` is upper case
/// without trailing blanks; avoids building an upper-case copy of the flag.
bool containsUpper(std::string_view text, std::string_view upperFlag);

/// Cuts a text to at most `capacity` characters, as a fixed-size field does.
inline std::string_view cut(std::string_view text, size_t capacity) {
  return text.substr(0, capacity);
}

}  // namespace quorvet
